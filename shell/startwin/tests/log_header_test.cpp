/*
 * Feeds BuildLogHeader a hand-filled set of facts and compares the whole list of lines, so order,
 * spacing and empty lines count too. The second part changes one fact and looks at a single line
 * again.
 */
#include "shell/startwin/log_header.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

TEST(LogHeaderTest, ListsTheFactsInTheirFixedLines) {
  TLogHeaderFacts facts;
  facts.ProductTitle = "Quorvane";
  facts.EditionName = "standard";
  facts.Version = ReadProgramVersion("4.2.1.17");
  // Local and UTC time lie an hour apart, so a mix-up of the start time line (11:05:09) and the
  // systemtime line (10:05:09) shows.
  facts.Now = EncodeDate(2026, 12, 15) + EncodeTime(11, 5, 9, 0);
  facts.NowUtc = EncodeDate(2026, 12, 15) + EncodeTime(10, 5, 9, 0);
  facts.OSClassText = "system unknown 64bit";
  facts.OSVersionText = "Linux 6.1";
  facts.ScreenWidth = 1920;
  facts.ScreenHeight = 1080;
  facts.ColorDepth = 24;
  facts.Processors = 8;
  // The 5 bytes over 3 GB appear in the byte count, 3221225477, but drop out of the 3072 MB.
  facts.TotalMemory = 3LL * 1024 * 1024 * 1024 + 5;
  facts.TimeZoneKnown = true;
  facts.TimeZoneText = "CET";
  const std::vector<std::string> expected = {
      "============================================================================",
      "Logfile Quorvane",
      "",
      "QVR-version  : 4.21 17",
      "start time   : 15.12.2026 11:05:09",
      "system       : system unknown 64bit Linux 6.1",
      "modification : standard",
      "resolution : 1920 x 1080 x 24",
      "processors : 8",
      "total mem  : 3221225477 bytes  (3072 MB)",
      "systemtime : 15.12.2026 10:05:09  / CET",
      "",
  };
  EXPECT_EQ(BuildLogHeader(facts), expected);

  // Index 10 is the systemtime line, counted from 0 with the empty line at index 2; without a
  // known zone the message replaces the time as well.
  facts.TimeZoneKnown = false;
  EXPECT_EQ(BuildLogHeader(facts)[10], "could not retrieve time zone informations !");
}

}  // namespace
}  // namespace qv
