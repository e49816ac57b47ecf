/*
 * Writes day files in memory, reads them back through ReadDayFileContent and checks the records
 * that result. Content builds a whole file, while tests of damaged or foreign items put the
 * version, item headers and payloads together by hand. Reading also completes the records: it
 * fills in stop times, local times, the KANUM and the cast id, so several tests leave these out or
 * store values that must be replaced. Further tests cover the making of cast ids and the range of
 * item lengths.
 */
#include "foundation/listings/day_file.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "foundation/time/date_time_utils.h"
#include "foundation/listings/tagged_item.h"
#include "foundation/listings/tests/day_files.h"
#include "foundation/time/time_zone.h"

namespace qv {
namespace {

using test::Broadcast;
using test::Content;
using Records = std::vector<std::unique_ptr<TTVDat>>;

// A TDateTime counts in days, so an hour is a twenty-fourth.
constexpr double Hour = 1.0 / 24;
constexpr TDateTime Day = 46370;  // 14 December 2026

// The content is taken by value, so reading never moves the caller's stream. Without a KANUM event
// no number is looked up.
Records Read(TMemoryStream content, bool* sizesMatch = nullptr, const TGetKanumEvent& kanum = {}) {
  Records records;
  const bool match = ReadDayFileContent(content, records, kanum);
  if (sizesMatch) *sizesMatch = match;
  return records;
}

// One record without its item header, so that a test can frame it itself or add bytes to it first.
TMemoryStream Payload(const TTVDat& dat) {
  TMemoryStream payload;
  TTVDat::SaveToStream(&payload, &dat, true);
  return payload;
}

TEST(DayFile, RecordsReadBackInFileOrder) {
  Records written;
  written.push_back(Broadcast(7, Day + 20 * Hour, "Tagesschau", Day + 20.25 * Hour));
  written.push_back(Broadcast(7, Day + 20.25 * Hour, "Tatort", Day + 21.75 * Hour));
  const Records read = Read(Content(written));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->Title, "Tagesschau");
  EXPECT_EQ(read[1]->Stop, Day + 21.75 * Hour);
}

TEST(DayFile, VersionTenOrLessHoldsNoItems) {
  Records written;
  written.push_back(Broadcast(7, Day, "Tatort"));
  TMemoryStream content = Content(written);
  std::vector<std::uint8_t> bytes = content.Bytes();
  // The first byte is the version. The item behind it stays intact, so the empty result comes from
  // the version alone.
  bytes[0] = 10;
  EXPECT_TRUE(Read(TMemoryStream(bytes)).empty());
  EXPECT_TRUE(Read(TMemoryStream()).empty());
}

TEST(DayFile, MissingStopTakenFromTheNextBroadcastOfTheChannelWhenItStartsLater) {
  struct TCase {
    TDateTime secondStart;
    std::int32_t secondChannel;
    TDateTime expectedStop;
  } cases[] = {
      {Day + 21 * Hour, 7, Day + 21 * Hour},
      {Day + 20 * Hour, 7, 0},  // same start
      {Day + 19 * Hour, 7, 0},  // earlier
      {Day + 21 * Hour, 8, 0},  // another channel
  };
  // The first broadcast is stored without a stop, which reads as 0. It ends at 21:00 when channel
  // 7 goes on then, and stays at 0 when the next record starts no later or belongs to channel 8.
  for (const auto& c : cases) {
    Records written;
    written.push_back(Broadcast(7, Day + 20 * Hour, "Erste"));
    written.push_back(Broadcast(c.secondChannel, c.secondStart, "Zweite"));
    const Records read = Read(Content(written));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Stop, c.expectedStop);
  }
}

TEST(DayFile, UtcTimesGiveTheLocalTimesWhateverTheFileHeld) {
  // The rule puts local time one hour ahead of UTC in winter and two in summer, so 19:00 UTC in
  // December is 20:00 and 18:00 UTC in July is also 20:00.
  ASSERT_TRUE(SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  Records written;
  written.push_back(Broadcast(7, Day + 3 * Hour, "Winter", Day + 4 * Hour));
  // The stored local start is 3:00 and contradicts this on purpose: the UTC time has to win.
  written[0]->StartUtc = Day + 19 * Hour;
  written[0]->StopUtc = Day + 20 * Hour;
  written.push_back(Broadcast(7, EncodeDate(2026, 7, 1), "Sommer"));
  written[1]->StartUtc = EncodeDate(2026, 7, 1) + 18 * Hour;
  const Records read = Read(Content(written));
  // The time zone is put back before the first ASSERT, so a failure cannot leave the test rule in
  // force for other tests.
  InitTimeZone();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_DOUBLE_EQ(read[0]->Start, Day + 20 * Hour);
  EXPECT_DOUBLE_EQ(read[0]->Stop, Day + 21 * Hour);
  EXPECT_DOUBLE_EQ(read[1]->Start, EncodeDate(2026, 7, 1) + 20 * Hour);
}

TEST(DayFile, RecordsCompletedWithKanumLongDescriptionAndCastId) {
  Records written;
  written.push_back(Broadcast(7, Day + 0.5, "Mittagsmagazin"));
  // Text19 takes the place of the long description, even though one is stored, and is emptied
  // afterwards.
  written[0]->Text19 = "Langer Text";
  written[0]->LongDescription = "alt";
  written.push_back(Broadcast(8, Day + 0.75, "Kenne ich"));
  // A stored KANUM and cast id are kept, so the event's 800 for channel 8 is not used.
  written[1]->Kanum = 99;
  written[1]->CastId = 12345;
  const Records read = Read(Content(written), nullptr, [](std::int32_t channel) { return channel * 100; });
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->Kanum, 700);
  EXPECT_EQ(read[0]->LongDescription, "Langer Text");
  EXPECT_TRUE(read[0]->Text19.empty());
  // The day sits above bit 32, channel 7 adds 7 times 1000000, and noon adds 500000 millionths of
  // a day.
  EXPECT_EQ(read[0]->CastId, 46370 * (std::int64_t{1} << 32) + 7000000 + 500000);
  EXPECT_EQ(read[1]->Kanum, 99);
  EXPECT_EQ(read[1]->CastId, 12345);
}

TEST(DayFile, CastIdsKeepTheStoredFormWhereItCannotCollide) {
  constexpr std::int64_t DayPart = 46370 * (std::int64_t{1} << 32);
  // Bit 62 marks the wide form, which keeps channel, day and time of day in bit ranges of their
  // own. A negative channel is stored there in 24 bits, so -2148 becomes 0xFFF79C.
  constexpr std::int64_t Wide = std::int64_t{1} << 62;
  struct Case {
    std::int32_t channel;
    std::int64_t id;
  };
  // Both sides of the 32-bit product's wrap (2147 | 2148) and of the formula's end (4294 | 4295).
  const Case cases[] = {
      {-3, DayPart - 3000000 + 500000},
      {-2147, DayPart - 2147000000 + 500000},
      {-2148, Wide | std::int64_t{0xFFF79C} << 38 | std::int64_t{46370} << 20 | 500000},
      {2147, DayPart + 2147000000 + 500000},
      {2148, DayPart + 2148000000 - (std::int64_t{1} << 32) + 500000},
      {4294, DayPart + 4294000000 - (std::int64_t{1} << 32) + 500000},
      {4295, Wide | std::int64_t{4295} << 38 | std::int64_t{46370} << 20 | 500000},
  };
  // Channel 2148 gives 2148000000, which is past the 32-bit limit and wraps by 2^32. From 4295 on
  // the wrapped product would be 32704, and with up to 999999 for the time of day it would run
  // into the ids of channel 1, so the wide form takes over.
  for (const Case& c : cases) EXPECT_EQ(MakeCastId(Day + 0.5, c.channel), c.id) << c.channel;

  // A set drops duplicates, so its size equals the number of ids made just when no two of them
  // collide.
  std::set<std::int64_t> ids;
  std::size_t made = 0;
  const TDateTime starts[] = {Day, Day + 0.5, Day + 0.999999, Day + 1, Day + 1 + 1.0 / 1440};
  const auto add = [&](std::int32_t channel) {
    for (const TDateTime start : starts) ids.insert(MakeCastId(start, channel));
    made += std::size(starts);
  };
  // The range runs across both limits above. The two channels after it are far in the wide form,
  // and 16777215 is the largest number 24 bits hold.
  for (std::int32_t channel = 1; channel <= 5000; ++channel) add(channel);
  for (const std::int32_t channel : {99999, 16777215}) add(channel);
  EXPECT_EQ(ids.size(), made);
}

TEST(DayFile, ItemsOfOtherTypesPassedOver) {
  TMemoryStream content;
  content.WriteValue(DayFileVersion);
  const auto first = Broadcast(7, Day + 0.5, "Erste");
  const auto second = Broadcast(7, Day + 0.6, "Zweite");
  WriteDayFileItem(content, DayFileBroadcastItem, Payload(*first));
  TMemoryStream twelve;
  twelve.Write(std::vector<std::uint8_t>(12, 0xA6));
  // Type 200 is unknown to the reader, so its twelve bytes are skipped by their length and the
  // records behind it are still found.
  WriteDayFileItem(content, 200, twelve);
  WriteDayFileItem(content, DayFileBroadcastItem, TMemoryStream());  // no payload
  WriteDayFileItem(content, DayFileBroadcastItem, Payload(*second));
  // A full header has five bytes. These three end the reading without an error and do not count as
  // a size that fails to match.
  content.Write(std::vector<std::uint8_t>{DayFileBroadcastItem, 1, 0});  // a header cut off
  bool sizesMatch = false;
  const Records read = Read(std::move(content), &sizesMatch);
  EXPECT_TRUE(sizesMatch);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1]->Title, "Zweite");
}

// A record is read within its item: a text that claims more than the item holds, or a picture
// that runs past it, never takes the next item's bytes.
TEST(DayFile, RecordNeverReadsPastItsItem) {
  const auto second = Broadcast(7, Day + 0.6, "Zweite");
  for (const std::uint8_t tag : {std::uint8_t{3}, std::uint8_t{21}}) {
    SCOPED_TRACE(static_cast<int>(tag));
    TMemoryStream payload = Payload(*Broadcast(7, Day + 0.5, "Erste"));
    payload.WriteValue(tag);
    // The length claims 40 bytes and two follow within the item, so a reader not held to the item
    // would run on into the second record.
    payload.WriteValue(std::int32_t{40});
    payload.Write(std::vector<std::uint8_t>{'a', 'b'});
    TMemoryStream content;
    content.WriteValue(DayFileVersion);
    WriteDayFileItem(content, DayFileBroadcastItem, payload);
    WriteDayFileItem(content, DayFileBroadcastItem, Payload(*second));
    Records read;
    if (tag == 21) {
      // For a picture the missing bytes are an error. It strikes in the first record, so nothing
      // has been added yet.
      EXPECT_THROW(ReadDayFileContent(content, read, {}), EReadError);
      EXPECT_TRUE(read.empty());
      continue;
    }
    EXPECT_TRUE(ReadDayFileContent(content, read, {}));
    ASSERT_EQ(read.size(), 2u);
    // The text stops at the end of its item. Tag 3 is the title, so the second one replaces
    // "Erste".
    EXPECT_EQ(read[0]->Title, "ab");
    EXPECT_EQ(read[1]->Title, "Zweite");
  }
}

TEST(DayFile, LengthBeyondTheDataMarksTheContentAndReadingGoesOn) {
  TMemoryStream content;
  content.WriteValue(DayFileVersion);
  const auto first = Broadcast(7, Day + 0.5, "Erste");
  WriteDayFileItem(content, DayFileBroadcastItem, Payload(*first));
  content.WriteValue(DayFileBroadcastItem);
  // No payload belongs to this length. Reading goes on right behind the header, which is where the
  // second record starts.
  content.WriteValue(std::int32_t{1000000});
  const auto second = Broadcast(7, Day + 0.6, "Zweite");
  WriteDayFileItem(content, DayFileBroadcastItem, Payload(*second));
  bool sizesMatch = true;
  const Records read = Read(std::move(content), &sizesMatch);
  EXPECT_FALSE(sizesMatch);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1]->Title, "Zweite");
}

TEST(DayFile, PayloadCutOffRaisesAndKeepsTheRecordsBefore) {
  Records written;
  written.push_back(Broadcast(7, Day + 0.5, "Erste"));
  written.push_back(Broadcast(7, Day + 0.6, "Zweite"));
  std::vector<std::uint8_t> bytes = Content(written).Bytes();
  // Three bytes less leave the last item's payload shorter than its header says.
  bytes.resize(bytes.size() - 3);
  TMemoryStream content(bytes);
  Records read;
  // Called directly instead of through Read, since the records read before the error have to be
  // looked at after the throw.
  EXPECT_THROW(ReadDayFileContent(content, read, {}), EReadError);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->Title, "Erste");
}

TEST(DayFile, AnItemLengthThatDoesNotFitIsRefusedWithNothingWritten) {
  // The length is stored as a signed 32-bit number, lowest byte first, so this largest value is
  // written as FF FF FF 7F.
  constexpr std::size_t Largest = 0x7FFFFFFF;
  TMemoryStream stream;
  WriteItemHeader(stream, DayFileBroadcastItem, Largest);
  EXPECT_EQ(stream.Bytes(), (std::vector<std::uint8_t>{DayFileBroadcastItem, 0xFF, 0xFF, 0xFF, 0x7F}));
  // Cut down to 32 bits these would turn into a negative length or, for the last one, 0.
  for (const std::size_t length : {Largest + 1, std::size_t{0xFFFFFFFF}, std::size_t{1} << 32}) {
    TMemoryStream refused;
    EXPECT_THROW(WriteItemHeader(refused, DayFileBroadcastItem, length), std::length_error) << length;
    // The length is checked before the type byte is written, so a refused item leaves no half
    // header in the stream.
    EXPECT_EQ(refused.Size(), 0u) << length;
  }
}

}  // namespace
}  // namespace qv
