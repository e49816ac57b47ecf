/*
 * Checks how the system is classified and described, how TMySysInfo gathers its facts, and how a
 * program version is parsed. TMySysInfo gets its facts through the callbacks in TSysInfoSources,
 * so most tests feed it invented values. One test builds it without sources and reads the machine
 * it runs on.
 */
#include "foundation/support/sys_info.h"

#include <gtest/gtest.h>

#include <thread>

namespace qv {
namespace {

using TPlatform = TOSVersionQuery::TPlatform;

TEST(SysInfo, WindowsVersionClasses) {
  struct Case {
    TOSVersionQuery version;
    TOSclass osClass;
    const char* versionText;
  };
  // The 95 family pads the minor version to two digits ("4.00"), NT does not ("4.0"). NT 6.2 is
  // past the last known class, yet its version text is still built. For Unix the last field is the
  // version text itself.
  for (const Case& c : {
           Case{{TPlatform::Windows95Family, 4, 0, 950, " A", ""}, TOSclass::OSwin95, "4.00 Build 950"},
           Case{{TPlatform::Windows95Family, 4, 0, 1111, " B", ""}, TOSclass::OSwin95OSR2, "4.00 Build 1111"},
           Case{{TPlatform::Windows95Family, 4, 10, 1998, "", ""}, TOSclass::OSwin98, "4.10 Build 1998"},
           Case{{TPlatform::Windows95Family, 4, 10, 2222, " A", ""}, TOSclass::OSwin98SE, "4.10 Build 2222"},
           Case{{TPlatform::Windows95Family, 4, 90, 3000, "", ""}, TOSclass::OSwinME, "4.90 Build 3000"},
           Case{{TPlatform::WindowsNT, 4, 0, 1381, "", ""}, TOSclass::OSwinNT, "4.0 Build 1381"},
           Case{{TPlatform::WindowsNT, 5, 0, 2195, "", ""}, TOSclass::OSwin2000, "5.0 Build 2195"},
           Case{{TPlatform::WindowsNT, 5, 1, 2600, "", ""}, TOSclass::OSwinXP, "5.1 Build 2600"},
           Case{{TPlatform::WindowsNT, 5, 2, 3790, "", ""}, TOSclass::OSwin2003, "5.2 Build 3790"},
           Case{{TPlatform::WindowsNT, 6, 0, 6002, "", ""}, TOSclass::OSwinVista, "6.0 Build 6002"},
           Case{{TPlatform::WindowsNT, 6, 1, 7601, "", ""}, TOSclass::OSwin7, "6.1 Build 7601"},
           Case{{TPlatform::WindowsNT, 6, 2, 9200, "", ""}, TOSclass::OSunknown, "6.2 Build 9200"},
           Case{{TPlatform::Unix, 6, 1, 0, "", "Linux 6.1.0-18-amd64"}, TOSclass::OSunknown, "Linux 6.1.0-18-amd64"},
       }) {
    EXPECT_EQ(ClassifyOS(c.version), c.osClass) << c.versionText;
    EXPECT_EQ(OSVersionText(c.version), c.versionText);
  }
  // The system's own text is cut to 50 characters.
  EXPECT_EQ(OSVersionText({TPlatform::Unix, 0, 0, 0, "", std::string(80, 'x')}).size(), 50u);
}

TEST(SysInfo, OSStrings) {
  EXPECT_EQ(OSClassText(TOSclass::OSwin7, false), "Win Win7 32bit");
  EXPECT_EQ(OSClassText(TOSclass::OSwinXP, true), "Win XP 64bit");
  EXPECT_EQ(OSClassText(TOSclass::OSwin98SE, false), "Win 98 SE 32bit");
  // The 32 or 64 bit suffix is added even when the system is not recognised.
  EXPECT_EQ(OSClassText(TOSclass::OSunknown, true), "system unknown 64bit");
  EXPECT_EQ(OSClassText(TOSclass::OSunknown, false), "system unknown 32bit");
}

TEST(SysInfo, CollectsTheSourcesOnce) {
  int versionQueries = 0;
  TSysInfoSources sources;
  // The counter shows when the system is asked: the constructor queries once and keeps class and
  // version text, while IsNTSystem at the end queries again.
  sources.VersionQuery = [&]() -> std::optional<TOSVersionQuery> {
    ++versionQueries;
    return TOSVersionQuery{TPlatform::WindowsNT, 5, 1, 2600, "Service Pack 3", ""};
  };
  sources.Is64BitSystem = [] { return true; };
  sources.Screen = [] { return TScreenFacts{1920, 1080, 32}; };
  // A negative processor count is stored as 0.
  sources.Processors = [] { return -3; };
  // 8 GiB does not fit in 32 bits, so a narrowed value would fail the comparison.
  sources.TotalMemory = [] { return std::int64_t{8} << 30; };
  // The name is cut to 255 characters.
  sources.ComputerName = [] { return std::string(300, 'h'); };
  sources.ProductId = [] { return std::string("12345-OEM"); };
  const TMySysInfo info(sources);
  EXPECT_EQ(info.OSclass(), TOSclass::OSwinXP);
  EXPECT_EQ(info.OSstring(), "Win XP 64bit");
  EXPECT_EQ(info.OSversion(), "5.1 Build 2600");
  EXPECT_EQ(info.ScreenResolutionX(), 1920);
  EXPECT_EQ(info.ScreenResolutionY(), 1080);
  EXPECT_EQ(info.ScreenColorDeep(), 32);
  EXPECT_EQ(info.MachineProcessors(), 0);
  EXPECT_EQ(info.MachineTotalMem(), std::int64_t{8} << 30);
  EXPECT_EQ(info.Systemname().size(), 255u);
  EXPECT_EQ(info.SystemProductID(), "12345-OEM");
  EXPECT_EQ(versionQueries, 1);
  EXPECT_TRUE(info.IsNTSystem());
  EXPECT_EQ(versionQueries, 2);
}

TEST(SysInfo, IsNTSystemIsFalseForThe95FamilyAndAFailedQuery) {
  TSysInfoSources sources;
  sources.VersionQuery = [] { return std::optional(TOSVersionQuery{TPlatform::Windows95Family, 4, 10, 1998, "", ""}); };
  EXPECT_FALSE(TMySysInfo(sources).IsNTSystem());
  // An empty result stands for a failed query. It gives the unknown class, an empty version text
  // and no NT system. Is64BitSystem is not set in these sources, and the text then says 32bit.
  sources.VersionQuery = [] { return std::optional<TOSVersionQuery>(); };
  const TMySysInfo failed(sources);
  EXPECT_FALSE(failed.IsNTSystem());
  EXPECT_EQ(failed.OSclass(), TOSclass::OSunknown);
  EXPECT_EQ(failed.OSstring(), "system unknown 32bit");
  EXPECT_EQ(failed.OSversion(), "");
}

// Expects a 64-bit Unix machine. IsNTSystem is true there although the class is unknown, so the
// two answers must not be derived from each other.
TEST(SysInfo, FactsOfThisMachine) {
  const TMySysInfo info;
  EXPECT_TRUE(info.IsNTSystem());
  EXPECT_EQ(info.OSclass(), TOSclass::OSunknown);
  EXPECT_EQ(info.OSstring(), "system unknown 64bit");
  EXPECT_FALSE(info.OSversion().empty());
  EXPECT_EQ(info.MachineProcessors(), static_cast<int>(std::thread::hardware_concurrency()));
  // The real amount differs between machines, so 64 MiB is just a lower bound for a plausible
  // value.
  EXPECT_GT(info.MachineTotalMem(), std::int64_t{64} << 20);
  EXPECT_FALSE(info.Systemname().empty());
  EXPECT_EQ(info.SystemDirectory(), "/usr/lib");
  EXPECT_EQ(info.ScreenResolutionX(), 0);
}

TEST(SysInfo, VersionText) {
  struct Case {
    const char* fileVersion;
    TVersionInfo info;
  };
  // The text is the major number, a point, then minor and release as one digit each, capped at 9:
  // 1.12.3 becomes 1.93 and 10.0.15 becomes 10.09. The build number does not appear in it. Three
  // or four numeric parts of at most 65535 are accepted; otherwise the whole result stays empty,
  // with no part filled in.
  for (const Case& c : {Case{"4.2.1", {4, 2, 1, 0, "4.21"}}, Case{"4.2.1.123", {4, 2, 1, 123, "4.21"}},
                        Case{"1.12.3.0", {1, 12, 3, 0, "1.93"}}, Case{"10.0.15", {10, 0, 15, 0, "10.09"}},
                        Case{"", {}}, Case{"4.2", {}}, Case{"4.2.1.0.9", {}}, Case{"4..1", {}},
                        Case{"4.2.x", {}}, Case{"4.65536.1", {}}}) {
    const TVersionInfo info = ReadProgramVersion(c.fileVersion);
    EXPECT_EQ(info.Text, c.info.Text) << c.fileVersion;
    EXPECT_EQ(info.Major, c.info.Major);
    EXPECT_EQ(info.Minor, c.info.Minor);
    EXPECT_EQ(info.Release, c.info.Release);
    EXPECT_EQ(info.Build, c.info.Build);
  }
  // The program's own version is already filled in before a test runs.
  EXPECT_EQ(GlobalVersionInfo.Text, "4.21");
  EXPECT_EQ(GlobalVersionInfo.Major, 4);
}

}  // namespace
}  // namespace qv
