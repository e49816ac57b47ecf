#pragma once
// The program's folders and names, filled by the start window before any service object exists
// and read everywhere; empty until then.
#include <string>

namespace qv {

struct TDirs {
  std::string UserDataFolder;    // the user's application-data folder
  std::string PublicDataFolder;  // the folder shared by all users
  std::string ProgramFolder;     // the folder of the program file
  std::string HelpFolder;
  std::string SkinFolder;
  std::string PublicDataRoot;    // the public data folder of the edition
  std::string TVData;            // day files
  std::string TVLines;           // channel-line files
  std::string TVConfig;          // channel files
  std::string TVOther;           // brand packs, extensions
  std::string TVTemp;            // temporary files
  std::string TVLogos;           // channel logos
  std::string UserFolder;        // the per-user settings folder of the edition
  std::string SecondUserFolder;
  std::string DataRootCopy;
  std::string InterfaceFolder;   // recorder interfaces
};

inline TDirs GlobalPaths;
// The edition's product name and the program's key under HKEY_CURRENT_USER.
inline std::string GlobalProductName;
inline std::string GlobalRegistryKey;

}  // namespace qv
