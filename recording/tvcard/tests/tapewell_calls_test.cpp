/*
 * Checks the text and number conversions around a Tapewell call, with no program started and no
 * file read. A start time is formatted first and then goes into the arguments for adding or
 * deleting a recording. The exit code is turned into a recorder code, which in turn gives the text
 * shown to the user. The channel lines lead from a device type and channel back to the Kanum.
 */
#include "recording/tvcard/tapewell_calls.h"

#include <gtest/gtest.h>

#include "foundation/support/error_codes.h"

namespace qv {
namespace {

TEST(TapewellCallsTest, CommandLinesPadTheKanumAndEveryPartOfTheStart) {
  // The 59 seconds are cut off, not rounded up: 7:05:59 gives 07:05.
  const std::string start = FormatTapewellTime(EncodeDate(2008, 2, 9) + EncodeTime(7, 5, 59, 0));
  EXPECT_EQ(start, "2008:02:09:07:05");
  EXPECT_EQ(FormatTapewellTime(EncodeDate(2030, 12, 31) + EncodeTime(23, 59, 0, 0)), "2030:12:31:23:59");
  EXPECT_EQ(TapewellAddArguments(512, "Abend Show", start, 5400),
            "-a -c 0000512 -t 'Abend Show' -s 2008:02:09:07:05 -k 5400");
  // A Kanum of seven digits fills the width and gets no zeros in front.
  EXPECT_EQ(TapewellDeleteArguments(1234567, start), "-d -c 1234567 -s 2008:02:09:07:05");
}

// With the texts the program shows for them.
TEST(TapewellCallsTest, ExitCodesMapToTheRecorderCodes) {
  // Different exit codes may share a recorder code, as 2 and 3 do. Both 15 and 255 give the
  // general unknown error.
  const struct {
    std::uint32_t exitCode;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {0, 0, "success"},
      {1, 281005028, "Recorder software reports bad parameters."},
      {2, 281005027, "Channel configuration file not found. Execute Setup first."},
      {3, 281005027, "Channel configuration file not found. Execute Setup first."},
      {4, 281005023, "Unknown or wrong KANUM. TVchannel unknown by recorder software."},
      {5, 281005029, "Unable to determine capture path."},
      {6, 281005045, "record failed, time overlap. Other cast already planned!"},
      {7, 281005046, "record failed, starttime has past."},
      {8, 281005047, "failure: scheduler reports start time after stop time."},
      {9, 281005030, "failure: scheduler reports invalid task id."},
      {10, 281005031, "failure: scheduler reports invalid pointer."},
      {11, 281005032, "failure: scheduler reports unkown error."},
      {12, 281005033, "failure: scheduler reports not implemented."},
      {13, 281005034, "failure: scheduler reports invalid task."},
      {14, 281005035, "failure: scheduler reports task id exists."},
      {15, 281005001, "unknown error inside recorder"},
      {255, 281005001, "unknown error inside recorder"},
  };
  for (const auto& c : cases) {
    const std::int32_t code = MapTapewellExitCode(c.exitCode);
    EXPECT_EQ(code, c.code) << c.exitCode;
    EXPECT_EQ(GetErrorCodeText(code), c.text) << c.exitCode;
  }
}

TEST(TapewellCallsTest, TheFirstChannelLineOfTheDeviceTypeAndChannelGivesTheKanum) {
  const std::vector<std::string> lines = {
      "abc 3 17",           // not a number: skipped
      "0000042 3 x17",      // neither
      "  1234567 3 17\r",   // trimmed, the first match
      "7654321 3 17",       // a later match loses
      "0000099 4 17",       // another device type
      "0000098 3 18 extra", // words after the third are not looked at
      "0000097 3",          // too short
  };
  const struct {
    std::int32_t device;
    std::int32_t channel;
    std::int32_t kanum;
  } cases[] = {{3, 17, 1234567}, {4, 17, 99}, {3, 18, 98}, {5, 17, 0}, {3, 99, 0}};
  // Device 4 with channel 17 gives 99 from "0000099", so leading zeros do not change the number.
  // Device 5 and channel 99 have no line and give 0.
  for (const auto& c : cases) {
    EXPECT_EQ(LookupKanum(lines, c.device, c.channel), c.kanum) << c.device << " " << c.channel;
  }
  EXPECT_EQ(LookupKanum({}, 3, 17), 0);
}

}  // namespace
}  // namespace qv
