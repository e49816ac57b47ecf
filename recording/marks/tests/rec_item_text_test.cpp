/*
 * Checks the text form rec_item[key=value;...] of a broadcast item, the time format inside it, and
 * how an item is built from a recording and matched against one. Writer and reader are tested
 * apart by tables, then together in a round trip, because they are not exact mirrors: recorder ids
 * are written bare but read only in braces, and a six-digit channel id is written whole but read
 * as five digits. Malformed numbers reject the whole text, whereas an invalid time only becomes 0.
 */
#include "recording/marks/rec_item_text.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"

namespace qv {
namespace {

// The whole part is the day and the fraction the time of day, so one second is 1/86400.
TDateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

// Keys that are missing leave their fields at 0 or empty and do not make the read fail. The padded
// 00042 is read as 42.
TEST(RecItemText, ReadsTheShortestText) {
  const auto item = ItemFromText("rec_item[titel={Nachrichten};chnid=00042;start=240320252000;]");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Title, "Nachrichten");
  EXPECT_EQ(item->ChID, 42);
  EXPECT_EQ(item->TimeStart, At(2025, 3, 24, 20, 0));
  EXPECT_EQ(item->UTCTimeStart, 0);
  EXPECT_EQ(item->CastStart, 0);
  EXPECT_EQ(item->Kanum, 0);
  EXPECT_EQ(item->OrigTitle, "");
}

// Only fields that are set are written, so an untouched item gives an empty pair of brackets.
// Padding widths are minimums: genre 7 becomes 007, but channel 123456 keeps its six digits.
TEST(RecItemText, WriterTable) {
  struct Case {
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    const char* name;
    void (*fill)(TSIFI&);
    const char* text;
  };
  const Case cases[] = {
      {"empty item", [](TSIFI&) {}, "rec_item[]"},
      {"six-digit channel id", [](TSIFI& i) { i.ChID = 123456; }, "rec_item[chnid=123456;]"},
      {"kanum and genre padded", [](TSIFI& i) { i.Kanum = 4711; i.Genre = 7; }, "rec_item[kanum=0004711;genre=007;]"},
      {"channel position with decimals", [](TSIFI& i) { i.ChannelPos = 12.345; }, "rec_item[chpos=0001234;]"},
      {"UTC and local start", [](TSIFI& i) {
         i.UTCTimeStart = At(2025, 3, 24, 19, 0);
         i.TimeStart = At(2025, 3, 24, 20, 0);
       }, "rec_item[utcstart=240320251900;start=240320252000;]"},
      {"texts as they are", [](TSIFI& i) {
         // Nothing is escaped: the semicolon and the closing brace go into the text unchanged.
         i.Title = "A;start=x";
         i.SV = "1}";
       }, "rec_item[titel={A;start=x};sv={1}};]"},
      {"recorder ids bare, negative kept", [](TSIFI& i) {
         // An id left unset is omitted, so exID2 does not appear, while a negative one counts as
         // set.
         i.ExtRecID1 = -3;
         i.ExtRecID3 = "r9";
       }, "rec_item[exID1=-3;exID3=r9;]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSIFI item;
    c.fill(item);
    // Starts filled to show that the writer replaces the old text instead of appending to it. With
    // a null item, below, the text must stay as it was.
    std::string text = "unchanged";
    ItemToText(&item, text);
    EXPECT_EQ(text, c.text);
  }
  std::string text = "unchanged";
  ItemToText(nullptr, text);
  EXPECT_EQ(text, "unchanged");
}

// A row expects either no item at all, for a wrong prefix or a bad number, or an item whose fields
// the check function inspects.
TEST(RecItemText, ReaderTable) {
  struct Case {
    const char* name;
    const char* text;
    bool item;
    void (*check)(const TSIFI&);
  };
  // Numeric keys have a fixed width: chnid takes five digits, so 123456 gives 12345. In
  // "kanum=42;titel=" the next key falls into the number's width, and the whole text is rejected.
  const Case cases[] = {
      {"blank in front", " rec_item[titel={X};]", false, nullptr},
      {"other prefix", "rec_itemX[titel={X};]", false, nullptr},
      {"six-digit channel id takes five", "rec_item[chnid=123456;]", true,
       [](const TSIFI& i) { EXPECT_EQ(i.ChID, 12345); }},
      {"channel position reads back in hundredths", "rec_item[chpos=0001234;]", true,
       [](const TSIFI& i) { EXPECT_DOUBLE_EQ(i.ChannelPos, 12.34); }},
      {"start is not taken from utcstart or cstart", "rec_item[utcstart=240320251900;cstart=240320251800;]", true,
       [](const TSIFI& i) {
         // Both other keys end in "start", so a plain search for that word would wrongly fill
         // TimeStart.
         EXPECT_EQ(i.TimeStart, 0);
         EXPECT_EQ(i.UTCTimeStart, At(2025, 3, 24, 19, 0));
         EXPECT_EQ(i.CastStart, At(2025, 3, 24, 18, 0));
       }},
      {"31st of February reads as 0", "rec_item[start=310220252000;stop=240320252100;]", true,
       [](const TSIFI& i) {
         // A date that does not exist affects its own field only; the stop time after it is still
         // read.
         EXPECT_EQ(i.TimeStart, 0);
         EXPECT_EQ(i.TimeEnd, At(2025, 3, 24, 21, 0));
       }},
      {"letters for hour and minute read as 0", "rec_item[start=24032025hhmm;]", true,
       [](const TSIFI& i) { EXPECT_EQ(i.TimeStart, 0); }},
      {"order does not matter, first occurrence counts", "rec_item[genre=012;titel={B};titel={C};]", true,
       [](const TSIFI& i) {
         EXPECT_EQ(i.Title, "B");
         EXPECT_EQ(i.Genre, 12);
       }},
      {"body ends at the first bracket", "rec_item[titel={A}];sv={X};]", true,
       [](const TSIFI& i) {
         // The title is read although no semicolon follows it, and sv behind the bracket is
         // ignored.
         EXPECT_EQ(i.Title, "A");
         EXPECT_EQ(i.SV, "");
       }},
      {"braced recorder ids", "rec_item[exID1={17};exID2={-2};exID3={abc};]", true,
       [](const TSIFI& i) {
         EXPECT_EQ(i.ExtRecID1, 17);
         EXPECT_EQ(i.ExtRecID2, -2);
         EXPECT_EQ(i.ExtRecID3, "abc");
       }},
      {"bare recorder ids are not read", "rec_item[exID1=17;]", true,
       [](const TSIFI& i) { EXPECT_EQ(i.ExtRecID1, 0); }},
      {"channel id that is no number", "rec_item[chnid=00a42;]", false, nullptr},
      {"kanum cut short by the next key", "rec_item[kanum=42;titel={X};]", false, nullptr},
      {"braced id that is no number", "rec_item[exID2={x};]", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto item = ItemFromText(c.text);
    // Ends the whole test on a mismatch. The guard below is still needed, because rejected rows
    // have no item and no check function.
    ASSERT_EQ(item != nullptr, c.item);
    if (item) c.check(*item);
  }
}

// Times are whole minutes because the text has no place for seconds; others would not compare
// equal. ExtRecID1 and ExtRecID3 are set on purpose to show that they get lost.
TEST(RecItemText, WrittenTextReadsBackWithoutItsRecorderIds) {
  TSIFI item;
  item.Title = "Tatort";
  item.OrigTitle = "Crime Scene";
  item.ChID = 71;
  item.Kanum = 1234567;
  item.ChannelPos2 = "12a";
  item.UTCTimeStart = At(2025, 3, 24, 19, 15);
  item.UTCTimeEnd = At(2025, 3, 24, 20, 45);
  item.TimeStart = At(2025, 3, 24, 20, 15);
  item.TimeEnd = At(2025, 3, 24, 21, 45);
  item.CastStart = At(2025, 3, 24, 20, 15);
  item.CastStop = At(2025, 3, 24, 21, 45);
  item.ShortDesc = "Kurz";
  item.LongDesc = "Lang";
  item.Actors = "Axel";
  item.Genre = 101;
  item.SV = "SV";
  item.ExtRecID1 = 5;
  item.ExtRecID3 = "r";
  std::string text;
  ItemToText(&item, text);
  const auto back = ItemFromText(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Title, item.Title);
  EXPECT_EQ(back->OrigTitle, item.OrigTitle);
  EXPECT_EQ(back->ChID, item.ChID);
  EXPECT_EQ(back->Kanum, item.Kanum);
  EXPECT_EQ(back->ChannelPos2, item.ChannelPos2);
  EXPECT_EQ(back->UTCTimeStart, item.UTCTimeStart);
  EXPECT_EQ(back->UTCTimeEnd, item.UTCTimeEnd);
  EXPECT_EQ(back->TimeStart, item.TimeStart);
  EXPECT_EQ(back->TimeEnd, item.TimeEnd);
  EXPECT_EQ(back->CastStart, item.CastStart);
  EXPECT_EQ(back->CastStop, item.CastStop);
  EXPECT_EQ(back->LongDesc, item.LongDesc);
  EXPECT_EQ(back->Genre, item.Genre);
  EXPECT_EQ(back->ExtRecID1, 0);
  EXPECT_EQ(back->ExtRecID3, "");
}

// The format is day, month, year, hour, minute without separators: 290220242359 is 29 February
// 2024, 23:59. The same day in 2023, hour 24, a text without minutes and an empty text all give 0,
// which therefore means "no time".
TEST(RecItemText, ParseItemTime) {
  EXPECT_EQ(ParseItemTime("010120000000"), At(2000, 1, 1, 0, 0));
  EXPECT_EQ(ParseItemTime("290220242359"), At(2024, 2, 29, 23, 59));
  EXPECT_EQ(ParseItemTime("290220232359"), 0);
  EXPECT_EQ(ParseItemTime("010120002400"), 0);
  EXPECT_EQ(ParseItemTime("0101200012"), 0);
  EXPECT_EQ(ParseItemTime(""), 0);
}

TEST(BroadcastItem, FromRecordAndMatching) {
  // Must come before the conversion, since the expected UTC time depends on it. On 1 July the rule
  // gives summer time, two hours ahead of UTC, so 20:10 becomes 18:10.
  ASSERT_TRUE(SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  TRec rec;
  rec.Start = At(2025, 7, 1, 20, 10);
  rec.Stop = At(2025, 7, 1, 21, 50);
  rec.RecorderId = 4;
  rec.QualityLevel = 2;
  rec.Value2 = 6;
  rec.Text1 = "t";
  rec.ExtRecId2 = 8;
  rec.Cast->ChannelId = 71;
  rec.Cast->Kanum = 4711;
  rec.Cast->Title = "Tatort";
  rec.Cast->GenreCode = 101;
  rec.Cast->Start = At(2025, 7, 1, 20, 15);
  rec.Cast->Stop = At(2025, 7, 1, 21, 45);
  const auto item = ItemFromRecord(&rec);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->TimeStart, rec.Start);
  EXPECT_DOUBLE_EQ(item->UTCTimeStart, At(2025, 7, 1, 18, 10));
  EXPECT_EQ(item->CastStop, rec.Cast->Stop);
  EXPECT_EQ(item->ChID, 71);
  EXPECT_EQ(item->Genre, 101);
  EXPECT_EQ(item->QualityLevel1, 2);
  EXPECT_EQ(item->ExtRecID2, 8);
  EXPECT_EQ(item->ChannelPos, 0);
  // Counts from the recording's own start and stop, 20:10 to 21:50. The broadcast alone would give
  // 90 minutes.
  EXPECT_EQ(item->GetDurationMinutes(), 100);
  EXPECT_EQ(ItemFromRecord(nullptr), nullptr);

  // Start times may differ by a few seconds: nine still match, ten do not. The probe's RecorderId
  // is not set yet and does not prevent the match.
  TSIFI probe;
  probe.Kanum = 4711;
  probe.TimeStart = rec.Start + 9.0 / 86400;
  EXPECT_TRUE(RecordMatchesItem(&rec, &probe));
  probe.TimeStart = rec.Start + 10.0 / 86400;
  EXPECT_FALSE(RecordMatchesItem(&rec, &probe));
  // The start is made equal again so that only the different recorder id can cause the mismatch.
  probe.TimeStart = rec.Start;
  probe.RecorderId = 5;
  EXPECT_FALSE(RecordMatchesItem(&rec, &probe));
  // Kanum no longer fits, but ChID equals the broadcast's channel id, and one of the two is
  // enough.
  probe.RecorderId = 4;
  probe.Kanum = 1;
  probe.ChID = 71;
  EXPECT_TRUE(RecordMatchesItem(&rec, &probe));
  EXPECT_FALSE(RecordMatchesItem(nullptr, &probe));
  EXPECT_FALSE(RecordMatchesItem(&rec, nullptr));
}

}  // namespace
}  // namespace qv
