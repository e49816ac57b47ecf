#pragma once
// Facts about the machine, collected once for the log header and the windows that adapt to the
// system, and the program's own version; the program's folder record comes with them.
#include "foundation/files/global_paths.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class TOSclass {
  OSunknown, OSwin95, OSwin95OSR2, OSwin98, OSwin98SE, OSwinME,
  OSwinNT, OSwin2000, OSwinXP, OSwin2003, OSwinVista, OSwin7,
};

// The answer of the system's version query.
struct TOSVersionQuery {
  enum class TPlatform { Windows95Family = 1, WindowsNT = 2, Unix = 3 };
  TPlatform Platform = TPlatform::Unix;
  int Major = 0, Minor = 0, Build = 0;
  std::string ServicePack;  // Windows only
  std::string SystemName;   // Unix only: the kernel's name and release, "Linux 6.1.0-18-amd64"
};

TOSclass ClassifyOS(const TOSVersionQuery& version);
// The version numbers as text, at most 50 characters.
std::string OSVersionText(const TOSVersionQuery& version);
// "Win XP 64bit", "Win Win7 32bit", "system unknown 64bit".
std::string OSClassText(TOSclass osClass, bool is64Bit);

struct TScreenFacts {
  int Width = 0, Height = 0, BitsPerPixel = 0;
};

// What TMySysInfo asks; each part can be replaced (the GUI supplies the screen).
struct TSysInfoSources {
  std::function<std::optional<TOSVersionQuery>()> VersionQuery;
  std::function<bool()> Is64BitSystem;
  std::function<TScreenFacts()> Screen;
  std::function<int()> Processors;
  std::function<std::int64_t()> TotalMemory;
  std::function<std::string()> ComputerName;
  std::function<std::string()> ProductId;
};

// The machine's answers: uname, sysconf and the host name; no screen and no product id.
TSysInfoSources MachineSysInfoSources();

class TMySysInfo {
public:
  explicit TMySysInfo(TSysInfoSources sources = MachineSysInfoSources());

  TOSclass OSclass() const { return osClass_; }
  const std::string& OSstring() const { return osString_; }
  const std::string& OSversion() const { return osVersion_; }
  // Asked anew on every read: True unless the system is of the 95 family; False when the query fails.
  bool IsNTSystem() const;
  int ScreenResolutionX() const { return screen_.Width; }
  int ScreenResolutionY() const { return screen_.Height; }
  int ScreenColorDeep() const { return screen_.BitsPerPixel; }
  int MachineProcessors() const { return processors_; }
  std::int64_t MachineTotalMem() const { return totalMemory_; }
  const std::string& Systemname() const { return systemName_; }
  const std::string& SystemDirectory() const { return systemDirectory_; }
  const std::string& SystemProductID() const { return productId_; }
  bool Is64BitSystem() const { return is64Bit_; }

private:
  std::function<std::optional<TOSVersionQuery>()> versionQuery_;
  TOSclass osClass_ = TOSclass::OSunknown;
  std::string osString_, osVersion_;
  bool is64Bit_ = false;
  TScreenFacts screen_;
  int processors_ = 0;
  std::int64_t totalMemory_ = 0;
  std::string systemName_, systemDirectory_, productId_;
};

struct TVersionInfo {
  std::int32_t Major = 0, Minor = 0, Release = 0, Build = 0;
  std::string Text = "0.00";
};

// The version of a "major.minor.release[.build]" text; its Text is the major number, "." and the
// minor and release digits, each limited to 9 (1.12.3.0 gives "1.93"). An empty or malformed
// text gives the numbers 0 and "0.00", as a program without version information.
TVersionInfo ReadProgramVersion(std::string_view fileVersion);

// This program's version, from the build.
extern const TVersionInfo GlobalVersionInfo;

}  // namespace qv
