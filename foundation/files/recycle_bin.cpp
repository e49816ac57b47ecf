/*
 * Moves a file or folder into the home trash by making its path absolute, preparing the trash
 * folders, reserving a free name and then renaming the original. The name is reserved by the info
 * file, which is written before the move and removed again when a step after its creation fails.
 * Failures travel as errno values, with 0 for success, through the helpers up to the caller.
 */
#include "foundation/files/recycle_bin.h"

#include "platform/core/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the trash would otherwise depend on the current
  // directory.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const std::string profile = GetUserProfileFolder();
  return profile.empty() ? fs::path() : fs::path(profile) / ".local" / "share";
}

// 0 when the folder exists afterwards; trash folders are for the user alone.
int MakeFolder(const fs::path& folder) {
  if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  return errno;
}

// The path as the trash info stores it: bytes outside the unreserved URI characters and "/"
// are written as %XX.
std::string EscapedPath(std::string_view path) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : path) {
    // The unsigned copy keeps the shift below from giving a negative index for bytes above 0x7F.
    // "ä" (C3 A4) becomes "%C3%A4", a space "%20".
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      result += c;
    } else {
      result += '%';
      result += Hex[byte >> 4];
      result += Hex[byte & 0x0F];
    }
  }
  return result;
}

std::string LocalTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Names "a.txt", "a.2.txt", "a.3.txt", ... for the same original name.
std::string TrashName(const fs::path& name, int attempt) {
  if (attempt == 1) return name.string();
  // The number goes before the last extension only: "a.tar.gz" becomes "a.tar.2.gz" on the second
  // attempt.
  return name.stem().string() + "." + std::to_string(attempt) + name.extension().string();
}

int WriteAll(int file, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    // write may take fewer bytes than offered, so the loop goes on from the first byte not yet
    // written; an interrupted call is repeated.
    const ssize_t step = write(file, text.data() + written, text.size() - written);
    if (step < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(step);
  }
  return 0;
}

// Moves across file systems by copying, and removes the original only after a whole copy.
int MoveAcross(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (!error) fs::remove_all(from, error);
  if (!error) return 0;
  std::error_code ignored;
  if (fs::exists(from, ignored)) fs::remove_all(to, ignored);
  return error.value();
}

}  // namespace

int RecycleFile(const std::string& FileName) {
  if (FileName.empty()) return EINVAL;
  std::error_code error;
  fs::path original = fs::absolute(FileName, error).lexically_normal();
  if (error) return error.value();
  // A trailing "/" leaves an empty file name, from which no trash name could be formed: "/a/b/"
  // becomes "/a/b".
  if (!original.has_filename()) original = original.parent_path();
  // symlink_status looks at a link itself, so a link whose target is gone can still be trashed.
  // The root folder is refused.
  if (!fs::exists(fs::symlink_status(original, error)) || original == original.root_path()) return ENOENT;

  const fs::path dataHome = DataHome();
  if (dataHome.empty()) return ENOENT;
  fs::create_directories(dataHome, error);
  if (error) return error.value();
  const fs::path trash = dataHome / "Trash";
  // The order matters: mkdir makes one level only, so Trash must exist before its two sub-folders.
  for (const fs::path& folder : {trash, trash / "files", trash / "info"})
    if (const int failure = MakeFolder(folder)) return failure;

  // The info file is created exclusively first: it reserves the name in the trash.
  for (int attempt = 1;; ++attempt) {
    const std::string name = TrashName(original.filename(), attempt);
    const fs::path info = trash / "info" / (name + ".trashinfo");
    const fs::path target = trash / "files" / name;
    // O_EXCL makes the test for a free name and its reservation one step, so two programs cannot
    // both get "a.txt". The loser sees EEXIST and tries "a.2.txt".
    const int file = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // An entry may lie in files without an info file, and rename could replace it. The reservation
    // is therefore given back and the next name tried.
    if (fs::exists(fs::symlink_status(target, error))) {
      close(file);
      fs::remove(info, error);
      continue;
    }
    int failure = WriteAll(file, "[Trash Info]\nPath=" + EscapedPath(original.string()) +
                                     "\nDeletionDate=" + LocalTimeStamp() + "\n");
    // close can report a late write error; it counts only when no earlier failure is known.
    if (close(file) != 0 && failure == 0) failure = errno;
    // rename cannot cross file systems and then fails with EXDEV, the one case in which the data
    // is copied.
    if (failure == 0 && rename(original.c_str(), target.c_str()) != 0)
      failure = errno == EXDEV ? MoveAcross(original, target) : errno;
    if (failure != 0) fs::remove(info, error);
    return failure;
  }
}

}  // namespace qv
