// Which mounts count as local disks.
#include <gtest/gtest.h>

#include "platform/core/fixed_drives.h"

namespace qv {
namespace {

// Pseudo file systems, the network mount and the malformed line are left out, and the root,
// mounted twice here, is listed once.
TEST(FixedDrivesTest, TheFixedDrivesAreTheMountsOfDiskFileSystems) {
  const std::string mounts =
      "sysfs /sys sysfs rw,nosuid 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda2 / ext4 rw,relatime 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sda3 /home btrfs rw 0 0\n"
      "/dev/sdb1 /media/Alte\\040Platte vfat rw 0 0\n"
      "server:/export /net nfs4 rw 0 0\n"
      "/dev/sda2 / ext4 rw 0 0\n"
      "broken line\n";
  // Mount tables write a space in a path as the octal escape \040, which has to come back as a
  // space.
  EXPECT_EQ(ListFixedDrives(mounts), (std::vector<std::string>{"/", "/home", "/media/Alte Platte"}));
  EXPECT_TRUE(ListFixedDrives("").empty());
}

}  // namespace
}  // namespace qv
