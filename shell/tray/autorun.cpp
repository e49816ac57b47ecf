/*
 * Keeps the login entry in step with the tray mode and the reminders. UpdateAutorun decides
 * through AutorunWanted, then writes or removes the registry value first and the autostart file
 * second. A registry failure returns before the file is touched, so after false the two may
 * differ.
 */
#include "shell/tray/autorun.h"

#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/core/replace_file.h"

#include <filesystem>


namespace qv {
namespace {

std::string RunValue(const std::string& programFile) { return "\"" + programFile + "\" -d"; }

bool WriteAutostartFile(const std::string& productName, const std::string& programFile) {
  // Without a config folder the path would begin at "/autostart".
  if (GetUserConfigFolder().empty()) return false;
  const std::string fileName = AutostartFileName(productName);
  std::error_code error;
  // The error is not looked at; the result rests on ReplaceFile alone.
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
  const std::string entry = "[Desktop Entry]\nType=Application\nName=" + productName +
                            "\nExec=" + AutostartExec(programFile) + "\nX-GNOME-Autostart-enabled=true\n";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.data());
  return ReplaceFile(fileName, {bytes, entry.size()}).Replaced();
}

bool DeleteAutostartFile(const std::string& productName) {
  std::error_code error;
  std::filesystem::remove(AutostartFileName(productName), error);
  // A file that is not there sets no error, so deleting twice succeeds.
  return !error;
}

}  // namespace

bool AutorunWanted(std::uint8_t trayMode, std::size_t reminderCount) {
  // Mode 1 with 0 reminders gives false, with 3 true; mode 2 ignores the count.
  return trayMode == 2 || (trayMode == 1 && reminderCount > 0);
}

bool UpdateAutorun(std::uint8_t trayMode, std::size_t reminderCount, const std::string& productName,
                   const std::string& programFile) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  try {
    if (AutorunWanted(trayMode, reminderCount)) {
      if (!registry.OpenKey(AutorunKey, true)) return false;
      registry.WriteString(productName, RunValue(programFile));
      return WriteAutostartFile(productName, programFile);
    }
    // Opened without creating it: a missing key or value is already the wanted state.
    if (registry.OpenKey(AutorunKey, false) && registry.ValueExists(productName)) registry.DeleteValue(productName);
  } catch (const ERegistryException&) {
    return false;
  }
  return DeleteAutostartFile(productName);
}

std::string AutostartFileName(const std::string& productName) {
  std::string name;
  for (const char c : productName) {
    // Works byte by byte, so "My TV" becomes "My_TV" and a two-byte UTF-8 letter becomes two
    // underscores.
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
    name += kept ? c : '_';
  }
  return GetUserConfigFolder() + "/autostart/" + name + ".desktop";
}

std::string AutostartExec(const std::string& programFile) {
  // Inside the double quotes '"', '`', '$' and '\' take a backslash; the value's own escape
  // rule doubles every backslash once more, and a '%' stands for itself only doubled.
  std::string exec = "\"";
  for (const char c : programFile) {
    if (c == '"' || c == '`' || c == '$') exec += "\\\\";
    // With the character itself appended below, one backslash comes out as four; a dollar sign
    // gets two in front, and "%" becomes "%%".
    if (c == '\\') exec += "\\\\\\";
    if (c == '%') exec += '%';
    exec += c;
  }
  return exec + "\" -d";
}

}  // namespace qv
