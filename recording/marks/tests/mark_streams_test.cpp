/*
 * Checks how recordings, reminders and favourites keep their values in memory and in their byte
 * form. The first tests look at defaults, duration, Assign and scanned days; the rest send marks
 * through the write and read functions over a TMemoryStream. Round trips write a mark, read it
 * into a fresh one and compare. The damage tests build bytes by hand with PutItem, so they can
 * hold lengths and tags that a writer would not produce. Recordings and reminders start with a
 * four-byte file reference before their items, while a favourite starts straight with items.
 */
#include "recording/marks/mark_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Item bytes: tag, length, payload.
void PutItem(TBytes& bytes, std::uint8_t tag, std::int32_t length, const TBytes& payload = {}) {
  // The length is given apart from the payload and is not checked against it, so a test can claim
  // 50 bytes and supply 3. It takes four bytes in the machine's own byte order.
  bytes.push_back(tag);
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&length);
  bytes.insert(bytes.end(), raw, raw + 4);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
}

// The terminating zero is left out, so "Tatort" gives 6 bytes, the length its item must state.
TBytes Text(const char* text) { return TBytes(text, text + std::strlen(text)); }

// Copies the value as it lies in memory, so the width of T decides the item's payload: 4 bytes for
// int32, 8 for int64.
template <class T>
TBytes Le(T value) {
  TBytes bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// Fills the caller's mark in place. Fields for which the bytes hold no item keep what the mark had
// before, which is why most tests pass a fresh one.
template <class TMark, class TRead>
void Read(const TBytes& bytes, TMark& mark, TRead read) {
  TMemoryStream stream(bytes);
  read(stream, mark);
}

template <class TMark, class TWrite>
TBytes Written(const TMark& mark, TWrite write) {
  TMemoryStream stream;
  write(stream, mark);
  return stream.Bytes();
}

// These defaults also show after reading: a field without a stored item stays as constructed, so
// ExactTitle is 1 for a favourite whose bytes lack that flag.
TEST(MarkRecords, DefaultsOfTheThreeRecords) {
  const TRec rec;
  EXPECT_EQ(rec.KeepDays, 30);
  EXPECT_EQ(rec.Spare, -1);
  EXPECT_EQ(rec.TransferState, 0);
  ASSERT_NE(rec.Cast, nullptr);
  const TRem rem;
  EXPECT_EQ(rem.Flag4, 1);
  EXPECT_EQ(rem.Spare, -1);
  ASSERT_NE(rem.Cast, nullptr);
  const TFav fav;
  EXPECT_EQ(fav.ExactTitle, 1);
  EXPECT_EQ(fav.Remind, 1);
  EXPECT_EQ(fav.Record, 0);
  EXPECT_EQ(fav.WindowFrom, 0.0);
  EXPECT_EQ(fav.WindowTo, 1.0);
  EXPECT_EQ(fav.Channels, nullptr);
  EXPECT_EQ(fav.MatchedCasts.GetCount(), 0);
}

// Only the part beyond whole days counts: 10:00 to 11:30 gives 90 minutes, and 25 hours give 60,
// not 1500.
TEST(MarkRecords, DurationWrapsAtADay) {
  TRec rec;
  rec.Start = 45000 + 10.0 / 24;
  rec.Stop = 45000 + 11.5 / 24;
  EXPECT_EQ(rec.GetDurationMinutes(), 90);
  rec.Stop = rec.Start + 25.0 / 24;
  EXPECT_EQ(rec.GetDurationMinutes(), 60);
}

// Each record type has its own rule for what Assign leaves alone: a recording keeps its FileRef, a
// reminder its Cast object and a favourite its Id.
TEST(MarkRecords, AssignCopiesAllButTheKeysItMustKeep) {
  TRec source;
  source.Id = 7;
  source.Name = "Tatort";
  source.FileRef = 99;
  source.Cast->Title = "Tatort";
  source.TransferState = 3;
  source.Attempts = 2;
  source.Spare = 5;
  TRec rec;
  rec.FileRef = 1;
  // Kept only to compare addresses. Assign puts another Cast object in place, so this pointer must
  // not be read afterwards.
  const TTVDat* oldCast = rec.Cast.get();
  rec.Assign(source);
  EXPECT_EQ(rec.Id, 7);
  EXPECT_EQ(rec.FileRef, 1u);
  EXPECT_EQ(rec.Cast->Title, "Tatort");
  EXPECT_NE(rec.Cast.get(), source.Cast.get());
  EXPECT_NE(rec.Cast.get(), oldCast);
  EXPECT_EQ(rec.TransferState, 3);
  EXPECT_EQ(rec.Attempts, 2);
  EXPECT_EQ(rec.Spare, 5);

  // A reminder differs from a recording here: the values are copied into the Cast it already has,
  // so pointers to that object stay valid.
  TRem remSource;
  remSource.Id = 3;
  remSource.Cast->Start = 45000.5;
  TRem rem;
  const TTVDat* ownCast = rem.Cast.get();
  rem.Assign(remSource);
  EXPECT_EQ(rem.Id, 3);
  EXPECT_EQ(rem.Cast.get(), ownCast);
  EXPECT_EQ(rem.Cast->Start, 45000.5);

  // The reminder list is copied as pointers, so both favourites then refer to the same rem, while
  // the channel list is duplicated and can be changed independently.
  TFav favSource;
  favSource.Id = 11;
  favSource.SearchText = "Tatort";
  favSource.Reminders.push_back(&rem);
  favSource.MatchedCasts.Add(42);
  favSource.Channels = std::make_unique<TIntObjList>();
  favSource.Channels->Add(5);
  TFav fav;
  fav.Id = 12;
  fav.Assign(favSource);
  EXPECT_EQ(fav.Id, 12);
  EXPECT_EQ(fav.SearchText, "Tatort");
  ASSERT_EQ(fav.Reminders.size(), 1u);
  EXPECT_EQ(fav.Reminders[0], &rem);
  EXPECT_EQ(fav.MatchedCasts.IndexOf(42), 0);
  ASSERT_NE(fav.Channels, nullptr);
  EXPECT_NE(fav.Channels.get(), favSource.Channels.get());
  EXPECT_EQ(fav.Channels->IndexOf(5), 0);
  // A source without a channel list must also clear the target's list; otherwise the old channel 5
  // would go on limiting it.
  favSource.Channels.reset();
  fav.Assign(favSource);
  EXPECT_EQ(fav.Channels, nullptr);
}

// Days are compared by their whole part: 45000.25 and 45000.75 are both day 45000 and stored once,
// and removing 45000.1 removes that same day.
TEST(MarkRecords, ScannedDaysAreWholeDays) {
  TFav fav;
  fav.AddScannedDay(45000.25);
  fav.AddScannedDay(45000.75);
  EXPECT_EQ(fav.ScannedDays.size(), 1u);
  EXPECT_TRUE(fav.IsDayScanned(45000.9));
  EXPECT_FALSE(fav.IsDayScanned(45001.0));
  fav.RemoveScannedDay(45000.1);
  EXPECT_FALSE(fav.IsDayScanned(45000.25));
  fav.AddScannedDay(45002);
  fav.ClearScannedDays();
  EXPECT_TRUE(fav.ScannedDays.empty());
}

TEST(MarkStreams, RecordingRoundTripKeepsEveryStoredField) {
  TRec rec;
  rec.FileRef = 17;
  rec.Id = -5;
  rec.Name = "Großstadtrevier";
  rec.FromRecorderItem = 1;
  rec.Cast->ChannelId = 42;
  rec.Cast->Title = "Großstadtrevier";
  rec.Cast->Start = 45000.5;
  rec.Cast->Stop = 45000.55;
  rec.Start = 45000.49;
  rec.Stop = 45000.56;
  rec.RecorderId = 3;
  rec.SourceRecordId = 4;
  rec.FromSync = 1;
  rec.TransferState = 1;
  rec.ResultCode = 281005001;
  rec.Attempts = 2;
  rec.NextAttempt = 45000.1;
  rec.LastAttempt = 45000.2;
  rec.TaskValue = 9;
  rec.Text1 = "t1";
  rec.KeepDays = 365;
  rec.ExtRecId1 = 11;
  rec.ExtRecId2 = 12;
  rec.ExtRecId3 = "x3";
  rec.QualityLevel = 2;
  rec.Value2 = 8;
  // Set away from its default so that the -1 read back proves the value did not travel through the
  // stream.
  rec.Spare = 77;
  const TBytes bytes = Written(rec, WriteRecording);
  TRec back;
  Read(bytes, back, ReadRecording);
  EXPECT_EQ(back.FileRef, 17u);
  // Writing the copy again and comparing all bytes covers every stored field at once, including
  // those without a check of their own below. A field the writer leaves out would go unnoticed
  // here.
  EXPECT_EQ(Written(back, WriteRecording), bytes);
  EXPECT_EQ(back.Id, -5);
  EXPECT_EQ(back.Name, "Großstadtrevier");
  EXPECT_EQ(back.Cast->Stop, 45000.55);
  EXPECT_EQ(back.Spare, -1);  // not stored
}

TEST(MarkStreams, ReminderRoundTripWithAndWithoutABroadcast) {
  TRem rem;
  rem.FileRef = 1;
  rem.Id = 9;
  rem.RemindAgain = 1;
  rem.DueTime = 45000.4;
  TRem back;
  Read(Written(rem, WriteReminder), back, ReadReminder);
  EXPECT_EQ(back.Id, 9);
  EXPECT_EQ(back.RemindAgain, 1);
  EXPECT_EQ(back.DueTime, 45000.4);
  EXPECT_EQ(back.Cast->Title, "");

  // The first pass had an untouched Cast and had to read back with an empty title; now the same
  // reminder carries broadcast data.
  rem.Cast->Title = "Nachrichten";
  rem.Cast->Stop = 45000.5;
  TRem full;
  Read(Written(rem, WriteReminder), full, ReadReminder);
  EXPECT_EQ(full.Cast->Title, "Nachrichten");
  EXPECT_EQ(full.Cast->Stop, 45000.5);
}

// Links are stored as the FileRef numbers of the marks, not as pointers. After reading, the
// numbers stand in ReminderRefs and RecordingRefs while Reminders stays empty, since the stream
// alone cannot know the objects.
TEST(MarkStreams, FavoriteRoundTripWithLinksMatchesAndChannels) {
  TRem rem;
  rem.FileRef = 5;
  TRec rec;
  rec.FileRef = 6;
  TFav fav;
  fav.Id = 123;
  fav.Name = "Krimi";
  fav.SearchText = "Tatort ODER Polizeiruf";
  fav.ExactTitle = 0;
  fav.Reminders = {&rem};
  fav.Recordings = {&rec};
  // Needs more than 32 bits: a reader that cut it to 32 would find 2 instead.
  fav.MatchedCasts.Add(0x100000002LL);
  fav.Channels = std::make_unique<TIntObjList>();
  fav.Channels->Add(71);
  fav.Channels->Add(3);
  const TBytes bytes = Written(fav, WriteFavorite);
  TFav back;
  Read(bytes, back, ReadFavorite);
  EXPECT_EQ(back.Id, 123);
  EXPECT_EQ(back.Name, "Krimi");
  EXPECT_EQ(back.ReminderRefs, std::vector<std::uint32_t>{5});
  EXPECT_EQ(back.RecordingRefs, std::vector<std::uint32_t>{6});
  EXPECT_TRUE(back.Reminders.empty());
  EXPECT_EQ(back.MatchedCasts.IndexOf(0x100000002LL), 0);
  ASSERT_NE(back.Channels, nullptr);
  EXPECT_EQ(back.Channels->GetCount(), 2);

  // No list and an empty list both read back as null, so an empty list does not survive a round
  // trip as a list.
  TFav none;
  TFav noneBack;
  Read(Written(none, WriteFavorite), noneBack, ReadFavorite);
  EXPECT_EQ(noneBack.Channels, nullptr);
  none.Channels = std::make_unique<TIntObjList>();
  Read(Written(none, WriteFavorite), noneBack, ReadFavorite);
  EXPECT_EQ(noneBack.Channels, nullptr);
}

// Stored forms as other versions and damaged files have them.
TEST(MarkStreams, FavoriteItemsOfOtherFormsAndDamage) {
  struct Case {
    const char* name;
    TBytes bytes;
    bool damaged;
    std::string expectName;
    std::uint8_t expectDescriptions;
    std::uint8_t expectExact;
    int expectChannels;  // -1: none
  };
  // Item 1 is the search text and item 17 the name. Without item 17 the name is taken from the
  // search text, hence "Tatort".
  TBytes older;
  PutItem(older, 1, 6, Text("Tatort"));
  // Only the first byte of a wider flag counts, but all four must be consumed; otherwise item 3
  // behind it would not be found and ExactTitle would stay 1.
  TBytes wideFlag;
  PutItem(wideFlag, 2, 4, {1, 9, 9, 9});
  PutItem(wideFlag, 3, 1, {0});
  // Lengths of 0 and below carry no payload and leave the default. Reading goes on right after the
  // header, as item 1 at the end shows.
  TBytes emptyItems;
  PutItem(emptyItems, 3, 0);
  PutItem(emptyItems, 2, -4);
  PutItem(emptyItems, 1, 2, Text("Zu"));
  // Tag 200 is skipped by its length, so the name behind it is still read.
  TBytes unknown;
  PutItem(unknown, 200, 3, {1, 2, 3});
  PutItem(unknown, 17, 3, Text("Ulk"));
  // Item 11 holds one channel each and may repeat. A channel of 0 is dropped, so 71, 0, 72 give
  // two entries.
  TBytes legacyChannels;
  PutItem(legacyChannels, 11, 4, Le<std::int32_t>(71));
  PutItem(legacyChannels, 11, 4, Le<std::int32_t>(0));
  PutItem(legacyChannels, 11, 4, Le<std::int32_t>(72));
  TBytes oversized;
  PutItem(oversized, 1, 50, Text("abc"));
  // The second item has only 2 of its 5 header bytes. The complete item before it does not save
  // the read from failing.
  TBytes cutHeader;
  PutItem(cutHeader, 1, 2, Text("ab"));
  cutHeader.insert(cutHeader.end(), {17, 1});
  const Case cases[] = {
      {"older favourite, no name", older, false, "Tatort", 0, 1, -1},
      {"flag of length 4", wideFlag, false, "", 1, 0, -1},
      {"length 0 and negative", emptyItems, false, "Zu", 0, 1, -1},
      {"unknown tag", unknown, false, "Ulk", 0, 1, -1},
      {"channels of item 11", legacyChannels, false, "", 0, 1, 2},
      {"item longer than the record", oversized, true, "", 0, 1, -1},
      {"header cut off", cutHeader, true, "ab", 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFav fav;
    // For damaged bytes only the exception counts; the expected values in the row apply to rows
    // that read through.
    if (c.damaged) {
      EXPECT_THROW(Read(c.bytes, fav, ReadFavorite), EReadError);
      continue;
    }
    Read(c.bytes, fav, ReadFavorite);
    EXPECT_EQ(fav.Name, c.expectName);
    EXPECT_EQ(fav.SearchDescriptions, c.expectDescriptions);
    EXPECT_EQ(fav.ExactTitle, c.expectExact);
    EXPECT_EQ(fav.Channels ? fav.Channels->GetCount() : -1, c.expectChannels);
  }
}

// Each buffer starts with the file reference, followed by items. Integers may be stored wider than
// the field: item 66 has 8 bytes and the first four give 5, and the 64-bit id 0x700000042 keeps
// its low half, 0x42.
TEST(MarkStreams, RecordItemsOfOtherFormsAndDamage) {
  TBytes shortId = Le<std::uint32_t>(1);
  PutItem(shortId, 59, 4, Le<std::int32_t>(77));
  PutItem(shortId, 66, 8, {5, 0, 0, 0, 1, 1, 1, 1});
  TBytes wideId = Le<std::uint32_t>(2);
  PutItem(wideId, 59, 8, Le<std::int64_t>(0x700000042LL));
  TBytes emptyCast = Le<std::uint32_t>(3);
  PutItem(emptyCast, 63, 0);
  PutItem(emptyCast, 60, 0);
  TRec a;
  Read(shortId, a, ReadRecording);
  EXPECT_EQ(a.FileRef, 1u);
  EXPECT_EQ(a.Id, 77);
  EXPECT_EQ(a.RecorderId, 5);
  TRec b;
  Read(wideId, b, ReadRecording);
  EXPECT_EQ(b.Id, 0x42);
  TRec c;
  Read(emptyCast, c, ReadRecording);
  EXPECT_EQ(c.Cast->Title, "");
  TRec d;
  // Two or three bytes are fewer than the four of the file reference, so the read fails before the
  // first item.
  EXPECT_THROW(Read(TBytes{1, 2}, d, ReadRecording), EReadError);
  TRem e;
  EXPECT_THROW(Read(TBytes{1, 2, 3}, e, ReadReminder), EReadError);
}

}  // namespace
}  // namespace qv
