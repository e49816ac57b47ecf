/*
 * Checks the validation of items and their conversion into the back end's record by calling both
 * directly on items built in memory, with no registry, bus or back end. A fixed current time keeps
 * the results independent of the day of the run. Tables of cases cover the refusals and their
 * order, and a damaged time text shows how its pieces are read. The items free their own strings,
 * while a converted record has to be freed by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mediacenter/record_item_check.h"

namespace qv {
namespace {

// 2020-01-01 00:00:00 UTC
constexpr std::time_t Now = 1577836800;

// As strncpy does: the text, then zeros; a text as long as the field fills it without an end.
template <std::size_t N>
void FillField(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  // A time such as "20991218 21450000" has 17 characters, so a field of 18 keeps one zero as its
  // end.
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// Owns the strings it allocates and frees them through ClearRecordItem. A null title or channel
// text stays null, so the cases can tell a missing text from an empty one.
struct TItem {
  DllSIFICustom item{};
  TItem(const char* title, double position, const char* position2, const char* end,
        const char* start = "20991218 20150000") {
    item.bstrTitle = title ? SysAllocStringUtf8(title) : nullptr;
    item.channelPos = position;
    item.bstrChannelPos2 = position2 ? SysAllocStringUtf8(position2) : nullptr;
    FillField(item.UTCTimeStart, start);
    FillField(item.UTCTimeEnd, end);
    item.nChID = 71;
    item.nKanum = 1234567;
    item.nDuration = 90;
    item.bstrShortDesc = SysAllocStringUtf8("Krimi");
    item.nQualityLevel1 = 2;
  }
  ~TItem() { ClearRecordItem(item); }
};

// The third case breaks two rules, a past end and position 3.5, and has to report the time.
// Position 4294967295 passes and 4294967296 does not; 0 passes only with a channel text.
TEST(RecordItemCheckTest, RefusesInTheOrderOfItsChecks) {
  const struct {
    const char* title;
    double position;
    const char* position2;
    const char* end;
    LONG expected;
  } cases[] = {
      {"Tatort", 7, nullptr, "20991218 21450000", 0},
      {"Tatort", 7, nullptr, "20191231 23595900", RecWrongTime},  // ended before now
      {"Tatort", 3.5, nullptr, "20091218 21450000", RecWrongTime},  // the time comes first
      {"Tatort", 7, nullptr, "20991301 21450000", RecWrongTime},  // month 13
      {"Tatort", 7, nullptr, "20991218 24000000", RecWrongTime},  // hour 24
      {"Tatort", 7, nullptr, "20991200 21450000", RecWrongTime},  // day 0
      {"Tatort", 7, nullptr, "20991218 21600000", RecWrongTime},  // minute 60
      {"Tatort", 7, nullptr, "30011218 21450000", RecWrongTime},  // after 3000
      {"Tatort", 7, nullptr, "", RecWrongTime},                   // no end at all
      {"Tatort", 3.5, nullptr, "20991218 21450000", RecChannelNotSupported},
      {"Tatort", -1, "S12", "20991218 21450000", RecChannelNotSupported},
      {"Tatort", 4294967296.0, nullptr, "20991218 21450000", RecChannelNotSupported},
      {"Tatort", 0, "", "20991218 21450000", RecUnknownChannel},
      {"Tatort", 0, nullptr, "20991218 21450000", RecUnknownChannel},
      {"Tatort", 0, "S12", "20991218 21450000", 0},
      {"Tatort", 4294967295.0, nullptr, "20991218 21450000", 0},
      {"", 7, nullptr, "20991218 21450000", RecMissingTitle},
      {nullptr, 7, nullptr, "20991218 21450000", RecMissingTitle},
  };
  for (const auto& c : cases) {
    const TItem item(c.title, c.position, c.position2, c.end);
    EXPECT_EQ(ValidateRecordItem(item.item, Now), c.expected)
        << (c.title ? c.title : "(null)") << " " << c.position << " " << c.end;
  }
}

TEST(RecordItemCheckTest, TimeTextPiecesWithoutDigitsReadAsZero) {
  // The month's place holds "x2", which starts with no digit and gives 0. The hour's place holds a
  // 2 and the letter O, so reading stops after the 2.
  const char text[18] = "2009x218 2O1500";
  const TUtcFields fields = ParseUtcText(text);
  EXPECT_EQ(fields.year, 2009);
  EXPECT_EQ(fields.month, 0);
  EXPECT_EQ(fields.day, 18);
  EXPECT_EQ(fields.hour, 2);
  EXPECT_EQ(fields.minute, 15);
  EXPECT_EQ(fields.second, 0);
}

TEST(RecordItemCheckTest, ManagedItemCarriesTheStartTextAndTheChannelText) {
  const struct {
    double position;
    const char* position2;
    const char* channel;
  } cases[] = {{7, nullptr, "7"}, {7, "", "7"}, {0, "S12", "S12"}, {12.0, "K5", "K5"}};
  // A channel text that is not empty wins over the position, so 12 with "K5" gives "K5"; otherwise
  // 7 becomes "7". The conversion does not repeat the time check, so dates in 2009 go through.
  for (const auto& c : cases) {
    const TItem item("Tatort", c.position, c.position2, "20091218 21450000", "20091218 20150000");
    ManagedItem managed = BuildManagedItem(item.item);
    EXPECT_EQ(BstrToUtf8(managed.channel), c.channel);
    EXPECT_EQ(BstrToUtf8(managed.startTime), "2009-12-18T20:15:00Z");
    EXPECT_EQ(BstrToUtf8(managed.title), "Tatort");
    EXPECT_EQ(BstrToUtf8(managed.shortDescription), "Krimi");
    // SysStringLen gives 0 for null too, so the pointer is checked apart: the id has to be an
    // allocated, empty string.
    ASSERT_NE(managed.recordId, nullptr);
    EXPECT_EQ(SysStringLen(managed.recordId), 0u);
    EXPECT_EQ(managed.channelId, 71);
    EXPECT_EQ(managed.kanum, 1234567);
    EXPECT_EQ(managed.duration, 90);
    EXPECT_EQ(managed.qualityLevel, 2);
    FreeManagedItem(managed);
  }
}

}  // namespace
}  // namespace qv
