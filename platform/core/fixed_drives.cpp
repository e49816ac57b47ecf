/*
 * Picks the mount points of disk file systems out of a mounts text, line by line. The third field,
 * the type, decides whether a line counts; the second is then decoded and kept unless it is
 * already in the list.
 */
#include "platform/core/fixed_drives.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/core/whole_file.h"

namespace qv {
namespace {

// File systems that live on a local disk; the kernel's, the memory's and the network's are
// left out.
const std::set<std::string, std::less<>> DiskFileSystems = {
    "ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs", "ntfs", "ntfs3",
    "vfat", "exfat", "hfsplus", "fuseblk", "overlay"};

// "\040" and the like of a mounts field as their characters.
std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands. "\040" gives 0 * 64
    // + 4 * 8 + 0 = 32, a space.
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

}  // namespace

std::vector<std::string> ListFixedDrives(std::string_view MountsText) {
  std::vector<std::string> drives;
  std::istringstream lines{std::string(MountsText)};
  std::string line;
  while (std::getline(lines, line)) {
    // Splitting at white space works because the mounts format escapes spaces inside a field, so
    // decoding has to come after the split.
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    if (!(fields >> device >> mountPoint >> type) || !DiskFileSystems.contains(type)) continue;
    const std::string point = DecodeMountField(mountPoint);
    // A linear search keeps the order of first appearance, which a set would lose.
    if (std::ranges::find(drives, point) == drives.end()) drives.push_back(point);
  }
  return drives;
}

std::vector<std::string> ListFixedDrives() {
  return ListFixedDrives(TryReadWholeFileText("/proc/mounts").value_or(""));
}

}  // namespace qv
