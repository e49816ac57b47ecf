/*
 * Finds the program's folders by trying sources in a fixed order: an environment variable of the
 * program's own, for some a common one next, then a fallback such as the user's profile, the
 * running executable's folder or a constant. The first source that yields a value wins. Nothing
 * here checks that a folder exists or creates it, and an empty result means that no source gave
 * one.
 */
#include "platform/core/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace qv {
namespace {

// "/a//" becomes "/a", but the root stays "/" rather than turning into an empty path.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return WithoutTrailingSlash(value);
}

std::optional<std::string> XdgEnvironment(const char* name) {
  auto value = Environment(name);
  // A relative folder counts as unset, so the next source is tried; front() is valid because
  // Environment returns no empty text.
  if (value && value->front() != '/') return std::nullopt;
  return value;
}

std::string AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no fixed limit to report; the buffer is then 16384 bytes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account is no error to getpwuid_r: it returns 0 and leaves found null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  return WithoutTrailingSlash(found->pw_dir);
}

// <user profile>/<relative>, or empty when there is no profile.
std::string BelowProfile(const char* relative) {
  const std::string home = GetUserProfileFolder();
  return home.empty() ? std::string() : home + "/" + relative;
}

// Folds ASCII capitals of the text alone, so the suffix must be given in lower case: "SETUP.EXE"
// ends with ".exe".
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = tail[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string GetUserProfileFolder() {
  if (auto value = Environment("QUORVANE_HOME")) return *value;
  if (auto value = Environment("HOME")) return *value;
  return AccountHome();
}

std::string GetUserConfigFolder() {
  if (auto value = Environment("QUORVANE_CONFIG_HOME")) return *value;
  if (auto value = XdgEnvironment("XDG_CONFIG_HOME")) return *value;
  return BelowProfile(".config");
}

std::string GetAppDataFolder() {
  if (auto value = Environment("QUORVANE_APPDATA")) return *value;
  // Without its own variable this follows the config folder, QUORVANE_CONFIG_HOME included.
  return GetUserConfigFolder();
}

std::string GetPublicDataFolder() {
  if (auto value = Environment("QUORVANE_PUBLIC_DATA")) return *value;
  if (auto value = XdgEnvironment("XDG_DATA_HOME")) return *value;
  return BelowProfile(".local/share");
}

std::string GetProgramFolder() {
  if (auto value = Environment("QUORVANE_PROGRAM_DIR")) return *value;
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return WithoutTrailingSlash(executable.parent_path().string());
}

std::string GetTempFolder() {
  if (auto value = Environment("QUORVANE_TEMP")) return *value;
  if (auto value = Environment("TMPDIR")) return *value;
  return "/tmp";
}

std::string NativeFileName(std::string_view name) {
  if (EndsWithNoCase(name, ".exe")) return std::string(name.substr(0, name.size() - 4));
  // "Recorder.DLL" becomes "Recorder.so"; a name with neither ending passes unchanged.
  if (EndsWithNoCase(name, ".dll")) return std::string(name.substr(0, name.size() - 4)) + ".so";
  return std::string(name);
}

}  // namespace qv
