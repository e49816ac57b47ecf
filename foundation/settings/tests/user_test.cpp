/*
 * Tests TUser in memory, without settings files: its defaults, the lead time table, channel
 * numbers, proxy settings, usage time and the change message. The tests set public fields directly
 * and then call one method, so they show how each method reads the fields. The usage test replaces
 * the clock, and the last test creates a real window handle to receive the message.
 */
#include "foundation/settings/user.h"

#include "platform/core/program_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;

TEST(UserTest, SetDefaultsGivesTheTableDefaultsAndEmptiesTheLists) {
  TUser user;
  // Taken before the reset, since SetDefaults clears the stored usage but must leave the start of
  // the run alone.
  const TDateTime runStart = user.RunStart;
  user.ChannelNumbers = {"5=07"};
  user.ReportedWebLinks = {"x"};
  user.CountryId = 49;
  user.ProxyPortText = "8080";
  user.FavDefaultTo = 1;
  user.StoredUsage = 3;
  user.SetDefaults();
  EXPECT_TRUE(user.ChannelNumbers.Lines().empty());
  EXPECT_TRUE(user.ReportedWebLinks.empty());
  EXPECT_EQ(user.CountryId, -1);
  EXPECT_EQ(user.ProxyPortText, "80");
  EXPECT_EQ(user.FavDefaultTo, 0.9999);
  EXPECT_EQ(user.StoredUsage, 0);
  EXPECT_EQ(user.RunStart, runStart);
  EXPECT_EQ(user.ColorSetId, 20);
  EXPECT_EQ(user.Setting76, 9796458);
  EXPECT_TRUE(user.DetailOnClick);
  EXPECT_FALSE(user.WordExportOption3);
  EXPECT_EQ(user.MainChannelBoxSort, 1);
}

TEST(UserTest, LeadTimeByIndexIncludingBothEndsOfTheTable) {
  struct Case {
    int index;
    double minutes;
  };
  // The result is in days, so index 7 returns 0.03125, which is 45 minutes. Indexes outside 0 to
  // 20 give 0, and index 20 gives one day again although 19 is already five.
  const Case cases[] = {{-1, 0},   {0, 0},     {1, 1},     {7, 45},    {8, 60},    {15, 600},
                        {16, 1440}, {17, 2880}, {18, 4320}, {19, 7200}, {20, 1440}, {21, 0}};
  TUser user;
  for (const Case& c : cases) {
    user.LeadTimeIndex = c.index;
    EXPECT_DOUBLE_EQ(user.GetLeadTime() * 24 * 60, c.minutes) << c.index;
  }
}

TEST(UserTest, FindChannelByNumberTriesTheExactTextBeforeLeadingZeros) {
  TUser user;
  user.ChannelNumbers = {"5=07"};
  EXPECT_EQ(user.FindChannelByNumber("07"), 5);
  EXPECT_EQ(user.FindChannelByNumber("7"), 5);
  EXPECT_EQ(user.FindChannelByNumber(" 007"), 5);
  EXPECT_EQ(user.FindChannelByNumber("8"), 0);
  // Two channels differ only by a leading zero. "07" matches channel 5 exactly; "007" matches
  // neither text, so the zeros are dropped and the first line equal to 7 wins, channel 3.
  user.ChannelNumbers = {"3=7", "5=07"};
  EXPECT_EQ(user.FindChannelByNumber("07"), 5);
  EXPECT_EQ(user.FindChannelByNumber("007"), 3);
}

TEST(UserTest, ChannelNumbersAreSetTrimmedAppendedAndRemovedByBlanks) {
  TUser user;
  EXPECT_FALSE(user.HasChannelNumbers());
  user.ChannelNumbers = {"5=3", "6=4"};
  user.SetChannelNumber(5, "  12 ");
  // Setting a number drops the channel's old line and appends the new one, so 5 moves behind 6.
  EXPECT_THAT(user.ChannelNumbers.Lines(), ElementsAre("6=4", "5=12"));
  // Filled beforehand to show that an unknown channel clears the output and does not leave the old
  // text.
  std::string number = "stale";
  user.GetChannelNumber(5, number);
  EXPECT_EQ(number, "12");
  user.GetChannelNumber(9, number);
  EXPECT_EQ(number, "");
  user.SetChannelNumber(6, "   ");
  EXPECT_THAT(user.ChannelNumbers.Lines(), ElementsAre("5=12"));
  EXPECT_TRUE(user.HasChannelNumbers());
  user.ClearChannelNumbers();
  EXPECT_FALSE(user.HasChannelNumbers());
}

TEST(UserTest, ProxySettingsOnlyWhenTheProxyIsEnabled) {
  TUser user;
  user.ProxyHost = "proxy.local";
  user.ProxyUser = "anna";
  user.ProxyPassword = "geheim";
  user.ProxyKindText = "2";
  user.ProxyPortText = "3128";
  // Also filled beforehand: with the proxy off, every output must be overwritten with its neutral
  // value.
  std::string host = "x", name = "x", password = "x";
  int kind = -1, port = -1;
  user.GetProxySettings(host, name, password, kind, port);
  EXPECT_EQ(host + name + password, "");
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(port, 80);

  user.ProxyEnabled = true;
  user.GetProxySettings(host, name, password, kind, port);
  EXPECT_EQ(host, "proxy.local");
  EXPECT_EQ(name, "anna");
  EXPECT_EQ(password, "geheim");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(port, 3128);

  // Text that is no number gives kind 0, and an empty port falls back to 80.
  user.ProxyKindText = "socks";
  user.ProxyPortText = "";
  user.GetProxySettings(host, name, password, kind, port);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(port, 80);
}

TEST(UserTest, UsageTimeRunsWithTheClock) {
  std::int64_t now = 1'700'000'000'000;
  // Must be in place before the user is created, because the run time is measured from that
  // moment. Six hours are 0.25 days.
  const ScopedClockOverride clock({[&] { return now; }, [&] { return now; }});
  TUser user;
  user.StoredUsage = 2;
  now += 6 * 3'600'000;
  EXPECT_NEAR(user.GetRunTime(), 0.25, 1e-9);
  EXPECT_NEAR(user.GetTotalUsageTime(), 2.25, 1e-9);
}

TEST(UserTest, NotifyChangedIsSentToTheListenersBeforeItReturns) {
  TUser user;
  std::vector<std::string> got;
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM w, LPARAM l) {
    // WPARAM is unsigned, so the cast is needed to print -1.
    got.push_back(std::to_string(msg) + "," + std::to_string(static_cast<LPARAM>(w)) + "," + std::to_string(l));
    return LRESULT{0};
  });
  user.RegisterWindow(window);
  user.NotifyChanged();
  // No message loop runs here, so the entry can be present only if the window was called directly.
  EXPECT_THAT(got, ElementsAre(std::to_string(WM_QV_SETTINGSCHANGED) + ",-1,-1"));
  // Unregistered before the handle goes, so the user does not keep a dead window.
  user.UnregisterWindow(window);
  DeallocateHWnd(window);
}

}  // namespace
}  // namespace qv
