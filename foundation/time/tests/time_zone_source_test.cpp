/*
 * Checks how the zone rule is found: first the reading of the footer in compiled zone files, then
 * the choice between the TZ value and the local time file. The zone files are built in memory,
 * with a valid header and data block before the footer, since a reader has to step over these to
 * reach it. The second part writes such files into a temporary directory that serves as the zone
 * directory, and compares the result with the same rule parsed directly.
 */
#include "foundation/time/time_zone_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qv {
namespace {

void Put32(std::string& data, std::uint32_t value) {
  // TZif numbers are stored with the highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>(value >> shift & 0xFF);
}

// A TZif header with one local time type "UTC" and no transitions, followed by its data block.
std::string Block(char version, int timeSize) {
  std::string data = "TZif";
  data += version;
  data += std::string(15, '\0');
  // The counts in header order: UT indicators, standard time indicators, leap seconds,
  // transitions, local time types and name bytes, the last being "UTC" with its terminating zero.
  // They have to match the data below, because a reader works out the block's length from them.
  for (std::uint32_t count : {0u, 0u, 0u, 1u, 1u, 4u}) Put32(data, count);  // one transition
  data += std::string(static_cast<std::size_t>(timeSize), '\0');              // its time
  data += '\0';                                                               // its type
  data += std::string(6, '\0') + "UTC" + '\0';                                // type, names
  return data;
}

std::string ZoneFile(const std::string& footer, char version = '2') {
  // From version 2 on, the block with 4-byte times is followed by a second one with 8-byte times,
  // and the footer stands between two newlines after that.
  return Block(version, 4) + Block(version, 8) + "\n" + footer + "\n";
}

class TimeZoneSourceFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process number and the test name keep runs that overlap from sharing a directory.
    dir_ = std::filesystem::temp_directory_path() / ("qv_tz_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Europe");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& data) {
    const auto path = dir_ / name;
    // The temporary stream closes at the end of the statement, so the data is in the file before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  std::filesystem::path dir_;
};

TEST(TimeZoneSource, ReadsTheFooterOfVersion2AndLater) {
  EXPECT_EQ(ReadTzifFooter(ZoneFile("CET-1CEST,M3.5.0,M10.5.0/3")), "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(ReadTzifFooter(ZoneFile("<+0330>-3:30", '3')), "<+0330>-3:30");
  EXPECT_FALSE(ReadTzifFooter(ZoneFile("")));
  // A zero version byte marks version 1, which has no footer.
  EXPECT_FALSE(ReadTzifFooter(Block('\0', 4)));
  const std::string whole = ZoneFile("UTC0");
  // The cuts fall before and inside the first header, inside the second header and just before the
  // closing newline, which is required too.
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, whole.size() / 2, whole.size() - 1}) {
    EXPECT_FALSE(ReadTzifFooter(whole.substr(0, cut))) << cut;
  }
  EXPECT_FALSE(ReadTzifFooter("not a zone file at all, but long enough to hold a header........"));
}

TEST_F(TimeZoneSourceFiles, QueryFollowsTZThenTheLocalTimeFile) {
  const auto berlin = Write("Europe/Berlin", ZoneFile("CET-1CEST,M3.5.0,M10.5.0/3"));
  const auto local = Write("localtime", ZoneFile("EST5EDT,M3.2.0,M11.1.0"));
  const auto broken = Write("broken", "TZif2");
  const auto cet = ParsePosixTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  const auto est = ParsePosixTimeZone("EST5EDT,M3.2.0,M11.1.0");
  const auto utc = ParsePosixTimeZone("UTC0");

  struct Case {
    std::optional<std::string> tz;
    std::filesystem::path localTime;
    std::optional<TTimeZoneInformation> expected;
  };
  // An unset TZ uses the local time file, but an empty one means UTC. A TZ that names an unknown
  // zone gives no result instead of falling back to that file. The path with ".." would lead to
  // the existing Berlin file and is refused all the same.
  for (const Case& c : {
           Case{std::nullopt, local, est},
           Case{"CET-1CEST,M3.5.0,M10.5.0/3", local, cet},
           Case{"Europe/Berlin", local, cet},
           Case{":Europe/Berlin", local, cet},
           Case{berlin.string(), local, cet},
           Case{"", local, utc},
           Case{"Europe/Nowhere", local, std::nullopt},
           Case{"../" + dir_.filename().string() + "/Europe/Berlin", local, std::nullopt},
           Case{std::nullopt, dir_ / "missing", std::nullopt},
           Case{std::nullopt, broken, std::nullopt},
       }) {
    const TTimeZoneSource source{c.tz, c.localTime, dir_};
    EXPECT_EQ(QueryTimeZone(source), c.expected) << c.tz.value_or("(unset)") << " " << c.localTime;
  }
}

}  // namespace
}  // namespace qv
