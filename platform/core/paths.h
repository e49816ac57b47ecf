#pragma once
// The special folders the program asks the platform for, mapped to the XDG folders, and the
// native form of deliverable and plug-in file names.
//
// Every folder can be pointed elsewhere by an environment variable, so that tests and demos
// never touch the user's own folders. Each is looked up on every call, first match wins:
//   user profile     QUORVANE_HOME, HOME, the account's home folder
//   user config      QUORVANE_CONFIG_HOME, XDG_CONFIG_HOME, <user profile>/.config
//   application data QUORVANE_APPDATA, <user config>          (per-user settings files)
//   public data      QUORVANE_PUBLIC_DATA, XDG_DATA_HOME, <user profile>/.local/share
//                                                              (downloaded programme data)
//   program folder   QUORVANE_PROGRAM_DIR, the folder of the running executable
//   temp             QUORVANE_TEMP, TMPDIR, /tmp
// XDG variables count only when they hold an absolute path, as the XDG rules say. Results have
// no trailing "/"; a folder that cannot be determined is empty, and the caller reports that.
#include <string>
#include <string_view>

namespace qv {

std::string GetUserProfileFolder();
std::string GetUserConfigFolder();
std::string GetAppDataFolder();
std::string GetPublicDataFolder();
std::string GetProgramFolder();
std::string GetTempFolder();

// A deliverable or plug-in name as stored by the program ("Tapewell.exe", "Probeplug.dll") in
// its native form ("Tapewell", "Probeplug.so"); the extension is matched without regard to
// case, any other name is returned unchanged.
std::string NativeFileName(std::string_view name);

}  // namespace qv
