#pragma once
// The local disks as the system mounts them: the mount points of the file systems that live on
// a disk, so that a search of "every disk" leaves out the kernel's, the memory's and the
// network's trees.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The mount points of the local disk file systems in a /proc/mounts text, in its order, each
// once; escaped characters ("\040") decoded.
std::vector<std::string> ListFixedDrives(std::string_view MountsText);
// The same of the system's /proc/mounts; none when it cannot be read.
std::vector<std::string> ListFixedDrives();

}  // namespace qv
