/*
 * Takes paths apart and rebuilds them as plain text, and asks the file system a few questions
 * about them. The text functions work on bytes and never touch the disk, so a path need not exist.
 * The disk queries use the error_code forms of std::filesystem, so a path that cannot be looked at
 * gives false or 0 instead of an exception.
 */
#include "foundation/files/path_utils.h"

#include "platform/core/text.h"

#include <fnmatch.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace qv {
namespace {

constexpr std::size_t MaxFolderNameCharacters = 255;

// Lower case of the Windows-1252 letters that are not ASCII, as UTF-8 byte pairs.
void LowerWin1252Letter(std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // In this block a small letter lies 0x20 above its capital: Ä is C3 84 and ä is C3 A4. The range
  // ends before 0x9F, which is ß and has no partner here.
  if (lead == 0xC3 && second >= 0x80 && second <= 0x9E && second != 0x97) {
    text[at + 1] = static_cast<char>(second + 0x20);  // À..Þ without ×
  } else if (lead == 0xC5 && (second == 0x92 || second == 0xA0 || second == 0xBD)) {
    text[at + 1] = static_cast<char>(second + 1);  // Œ Š Ž
  } else if (lead == 0xC5 && second == 0xB8) {
    // The one letter whose small form has another lead byte, so both bytes are replaced.
    text[at] = static_cast<char>(0xC3);  // Ÿ to ÿ
    text[at + 1] = static_cast<char>(0xBF);
  }
}

}  // namespace

std::string AddTrailingBackslash(std::string_view Path) {
  std::string result(Path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

std::string RemoveTrailingBackslash(std::string_view Path) {
  // The size test keeps the root "/" whole. Only one separator goes: "a//" becomes "a/".
  if (Path.size() > 1 && Path.back() == '/') Path.remove_suffix(1);
  return std::string(Path);
}

std::string AddTrailingSlash(std::string_view Url) {
  std::string result(Url);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

bool IsNetworkPath(std::string_view Path) {
  return Path.find("\\\\") != std::string_view::npos || Path.find("//") != std::string_view::npos;
}

std::string ExtractFileNameNoExt(std::string_view FileName) {
  // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string_view name = FileName.substr(FileName.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // A name whose only dot comes first, such as ".profile", gives an empty result.
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string ExtractUrlFileName(std::string_view Path) {
  for (const char separator : {'/', '\\', ':'}) Path = Path.substr(Path.find_last_of(separator) + 1);
  return std::string(Path);
}

std::string ExtractParentFolder(std::string_view Path) {
  const std::size_t slash = Path.find_last_of('/');
  // A slash at position 0 is the root, so "/home" comes back unchanged instead of becoming empty.
  if (slash == std::string_view::npos || slash == 0) return std::string(Path);
  return std::string(Path.substr(0, slash));
}

std::string ExtractLastFolderName(std::string_view Path) {
  const std::size_t slash = Path.find_last_of('/');
  if (slash == std::string_view::npos) return std::string(Path);
  return Utf8Left(Path.substr(slash + 1), MaxFolderNameCharacters);
}

std::string CapitalizePath(std::string_view Path) {
  std::string result(Path);
  // Everything is lowered first, so that the second loop only has to raise word starts. A byte
  // from 0xC0 up leads a multi-byte letter; the length test makes sure that its second byte
  // exists.
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char c = result[i];
    if (c >= 'A' && c <= 'Z')
      result[i] = static_cast<char>(c + ('a' - 'A'));
    else if (static_cast<unsigned char>(c) >= 0xC0 && i + 1 < result.size())
      LowerWin1252Letter(result, i);
  }
  for (std::size_t i = 0; i < result.size(); ++i) {
    const bool startsWord = i == 0 || result[i - 1] == '/' || result[i - 1] == '\\';
    if (startsWord && result[i] >= 'a' && result[i] <= 'z') result[i] = static_cast<char>(result[i] - ('a' - 'A'));
  }
  return RemoveTrailingBackslash(result);
}

bool PathExists(const std::string& Path) {
  std::error_code error;
  return std::filesystem::exists(Path, error);
}

bool FileExists(const std::string& Path) {
  std::error_code error;
  return std::filesystem::is_regular_file(Path, error);
}

bool CanEnterDirectory(const std::string& Dir) {
  std::error_code error;
  // For a folder X_OK means the right to enter it, which access tests without changing the current
  // directory.
  return !Dir.empty() && std::filesystem::is_directory(Dir, error) && access(Dir.c_str(), X_OK) == 0;
}

std::int64_t GetFileSizeByName(const std::string& FileName) {
  namespace fs = std::filesystem;
  const fs::path path(FileName);
  const std::string pattern = path.filename().string();
  std::error_code error;
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (!fs::is_regular_file(path, error)) return 0;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
  }
  // A bare pattern such as "*.dat" has no parent path and is searched for in the current
  // directory.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Entries come in the order the file system lists them, so with several matches the size is that
  // of whichever comes first. A folder that cannot be opened ends the loop at once.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (fnmatch(pattern.c_str(), entry->path().filename().c_str(), 0) != 0) continue;
    // Kept apart from the loop's error, so that one unreadable entry is passed over without ending
    // the search.
    std::error_code sizeError;
    if (!entry->is_regular_file(sizeError)) continue;
    const auto size = entry->file_size(sizeError);
    if (!sizeError) return static_cast<std::int64_t>(size);
  }
  return 0;
}

}  // namespace qv
