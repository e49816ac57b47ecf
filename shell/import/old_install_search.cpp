#include "shell/import/old_install_search.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// File systems that live on a local disk; the kernel's, the memory's and the network's are
// left out.
const std::set<std::string, std::less<>> DiskFileSystems = {
    "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs", "ntfs", "ntfs3",
    "vfat", "exfat", "hfsplus", "fuseblk", "overlay"};

// Folders of the kernel that are never entered.
constexpr std::string_view KernelFolders[] = {"/proc", "/sys"};

// "\040" and the like of a mounts field as their characters.
std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                   [](char c) { return c >= '0' && c <= '7'; });
    if (octal) {
      decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}

bool IsDayFile(const std::string& name) {
  const std::string lower = LowerCaseAscii(name);
  return lower.size() >= 6 && lower.starts_with("vd") && lower.ends_with(".dat");
}

}  // namespace

std::vector<std::string> ListFixedDrives(std::string_view MountsText) {
  std::vector<std::string> drives;
  std::istringstream lines{std::string(MountsText)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    if (!(fields >> device >> mountPoint >> type) || !DiskFileSystems.contains(type)) continue;
    const std::string point = DecodeMountField(mountPoint);
    if (std::ranges::find(drives, point) == drives.end()) drives.push_back(point);
  }
  return drives;
}

std::vector<std::string> ListFixedDrives() {
  std::ifstream file("/proc/mounts");
  std::ostringstream text;
  text << file.rdbuf();
  return ListFixedDrives(text.str());
}

std::string WithoutTrailingSlash(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

bool TOldInstallSearch::SearchFolder(const std::string& Start) {
  const std::string folder = WithoutTrailingSlash(Start);
  if (OnFolder && !OnFolder(folder)) return false;
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
  for (const fs::directory_entry& entry : entries) {
    std::error_code statusError;
    const fs::file_status status = entry.symlink_status(statusError);
    const std::string name = entry.path().filename().string();
    const std::string path = entry.path().string();
    if (statusError || fs::is_symlink(status)) {
      // A link is never followed: its target is searched where it lies.
    } else if (fs::is_directory(status)) {
      const bool kernel = std::ranges::find(KernelFolders, path) != std::end(KernelFolders);
      const bool ownRoot = std::ranges::find(OwnRoots, path) != OwnRoots.end();
      if (!kernel && !ownRoot && !SearchFolder(path)) return false;
    } else if (fs::is_regular_file(status)) {
      const std::string lower = LowerCaseAscii(name);
      TOldFile found{ofkRemarks, folder, name, entry.file_size(statusError)};
      if (lower == "remarks.dat") found.Kind = ofkRemarks;
      else if (lower == "config.dat") found.Kind = ofkConfig;
      else if (IsDayFile(name)) found.Kind = ofkDayFiles;
      else found.FileName.clear();
      if (!found.FileName.empty() && OnFound) OnFound(found);
    }
    if (OnEntry && !OnEntry()) return false;
  }
  return true;
}

}  // namespace qv
