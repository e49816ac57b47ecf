/*
 * Checks the stored form of a broadcast record and the values derived from its fields. A record is
 * a run of items, each with a tag byte, a four-byte little-endian length and the payload. Save and
 * Load wrap the stream methods, Tags lists the item tags, and PutItem builds streams by hand,
 * including ones whose length does not match their payload.
 */
#include "foundation/listings/tv_dat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

using test::PutItem;
using test::TBytes;

// LoadFromStream takes the pointer by reference and creates a record when it is null. A record
// passed in is filled in place and keeps the fields the stream does not mention.
std::unique_ptr<TTVDat> Load(const TBytes& bytes, std::unique_ptr<TTVDat> dat = nullptr) {
  TMemoryStream stream(bytes);
  TTVDat::LoadFromStream(&stream, static_cast<int>(bytes.size()), dat);
  return dat;
}

TBytes Save(const TTVDat& dat, bool withStop = true) {
  TMemoryStream stream;
  const int written = TTVDat::SaveToStream(&stream, &dat, withStop);
  EXPECT_EQ(written, static_cast<int>(stream.Size()));
  return stream.Bytes();
}

// The 27 fields set here produce the 27 tags the round-trip test expects, so a new stored field
// should be added in both places.
std::unique_ptr<TTVDat> FullRecord() {
  auto dat = std::make_unique<TTVDat>();
  dat->CastId = 0x0102030405060708;
  dat->Int10 = -10;
  dat->Int14 = 14;
  dat->ChannelId = 71;
  dat->Kanum = 4711;
  dat->Start = 45000.5;
  dat->Stop = 45000.75;
  dat->StartUtc = 45000.4;
  dat->StopUtc = 45000.6;
  dat->Title = "Tatort";
  dat->OriginalTitle = "Crime Scene";
  dat->ShortDescription = "Kurz";
  dat->LongDescription = "Lang und ausführlich";
  dat->Actors = "Axel Müller";
  dat->Text19 = "neunzehn";
  dat->Word28 = 28;
  dat->Text6 = "sechs";
  dat->SvCode = "SV1";
  dat->Byte12 = 16;
  dat->Text23 = "dreiundzwanzig";
  dat->GenreCode = 101;
  dat->Byte17 = 1;
  dat->Ratings = 0x00ABCDEF;
  dat->Picture = std::make_unique<TExtPicture>();
  EXPECT_TRUE(dat->Picture->LoadFromData(TPictureKind::Png, test::EncodePng(test::PositionPicture(2, 2))));
  dat->Picture->FileName = ".PNG";
  dat->Byte9 = 32;
  dat->Text24 = "vierundzwanzig";
  dat->Byte25 = 25;
  return dat;
}

std::vector<int> Tags(const TBytes& bytes) {
  std::vector<int> tags;
  for (std::size_t at = 0; at + 5 <= bytes.size();) {
    tags.push_back(bytes[at]);
    // Steps over the five header bytes and the payload. For the nine-byte record the length is 4,
    // so the position goes from 0 to 9 and the loop ends.
    at += 5 + (bytes[at + 1] | bytes[at + 2] << 8 | bytes[at + 3] << 16 | bytes[at + 4] << 24);
  }
  return tags;
}

// The channel id is written even when it is 0, while other fields at their defaults are left out:
// five header bytes plus four of payload make nine.
TEST(TVDat, NewRecordIsNineBytesOfChannelId) {
  const TTVDat dat;
  EXPECT_EQ(Save(dat), (TBytes{1, 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TVDat, MissingStreamOrRecordWritesNothing) {
  TMemoryStream stream;
  const TTVDat dat;
  EXPECT_EQ(TTVDat::SaveToStream(nullptr, &dat, true), 0);
  EXPECT_EQ(TTVDat::SaveToStream(&stream, nullptr, true), 0);
  EXPECT_EQ(stream.Size(), 0u);
  // Without a stream no record is created, unlike an empty stream, which does give one.
  std::unique_ptr<TTVDat> none;
  TTVDat::LoadFromStream(nullptr, 10, none);
  EXPECT_EQ(none, nullptr);
}

TEST(TVDat, FullRecordRoundTripsInTagOrder) {
  const auto dat = FullRecord();
  const TBytes bytes = Save(*dat);
  EXPECT_EQ(Tags(bytes), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                           24, 25, 26, 27, 28, 29}));
  const auto read = Load(bytes);
  EXPECT_EQ(Save(*read), bytes);
  EXPECT_EQ(read->LongDescription, "Lang und ausführlich");
  EXPECT_EQ(read->CastId, dat->CastId);
  ASSERT_NE(read->Picture, nullptr);
  EXPECT_EQ(read->Picture->Data(), dat->Picture->Data());
  EXPECT_EQ(read->Picture->FileName, ".PNG");
  // Without WithStop the stop item is left out.
  EXPECT_EQ(Tags(Save(*dat, false)).size(), 26u);
}

// In memory the title is UTF-8 and takes seven bytes. Stored it takes six, as the umlaut becomes
// the single byte 0xFC, and the item length counts stored bytes.
TEST(TVDat, TextsAreStoredInWindows1252) {
  TTVDat dat;
  dat.Title = "Müller";
  TBytes expected{1, 4, 0, 0, 0, 0, 0, 0, 0};
  PutItem(expected, 3, 6, {'M', 0xFC, 'l', 'l', 'e', 'r'});
  EXPECT_EQ(Save(dat), expected);
  EXPECT_EQ(Load(expected)->Title, "Müller");
}

// A stop of 0 or below gives an end one hour after the start. The duration drops whole days and
// the sign: 45002 - 45000.5 is 1.5 days, the half day is kept, and 0.5 * 1440 gives 720 minutes.
TEST(TVDat, EndTimeAndDuration) {
  constexpr double Hour = 1.0 / 24, Minute = Hour / 60;
  struct TCase {
    const char* what;
    double start, stop;
    double end;
    int minutes;
  } cases[] = {
      {"no stop: one hour", 45000.5, 0, 45000.5 + Hour, 60},
      {"negative stop is ignored", 45000.5, -3, 45000.5 + Hour, 60},
      {"23:30 to 01:15", 45000 + 23.5 * Hour, 45001 + Hour + 15 * Minute, 45001 + Hour + 15 * Minute, 105},
      {"seconds dropped", 45000.5, 45000.5 + 10 * Minute + 59.0 / 86400, 45000.5 + 10 * Minute + 59.0 / 86400, 10},
      {"a day and a half loses the day", 45000.5, 45002, 45002, 720},
      {"stop before start counts backwards", 45000.5, 45000.25, 45000.25, 360},
      {"no finite length", HUGE_VAL, 0, HUGE_VAL, 0},
  };
  for (const TCase& c : cases) {
    TTVDat dat;
    dat.Start = c.start;
    dat.Stop = c.stop;
    EXPECT_DOUBLE_EQ(dat.GetEndTime(), c.end) << c.what;
    EXPECT_EQ(dat.GetDurationMinutes(), c.minutes) << c.what;
  }
}

// Tag 11 is the stop, which is left out only when it is 0. A start must be above 0 to be stored,
// so it comes back as the default.
TEST(TVDat, NegativeStopIsWrittenAndStartOfZeroOrBelowIsNot) {
  TTVDat dat;
  dat.Stop = -1;
  dat.Start = -2;
  EXPECT_EQ(Tags(Save(dat)), (std::vector<int>{1, 11}));
  EXPECT_EQ(Load(Save(dat))->Start, 0);
}

// Eight ratings of three bits fill the low 24 bits, with the first rating on top. So 2097152,
// which is 1 << 21, sets rating 1 to 1, and the upper eight bits are ignored.
TEST(TVDat, RatingBits) {
  struct TCase {
    std::uint32_t word;
    std::array<int, 8> ratings;
  } cases[] = {
      {16777215, {7, 7, 7, 7, 7, 7, 7, 7}},
      {2097152, {1, 0, 0, 0, 0, 0, 0, 0}},
      {0xFF000000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0b101'100'011'010'001'000'111'110, {5, 4, 3, 2, 1, 0, 7, 6}},
  };
  for (const TCase& c : cases) {
    TTVDat dat;
    dat.Ratings = c.word;
    const std::array<int, 8> got{dat.GetRating1(), dat.GetRating2(), dat.GetRating3(), dat.GetRating4(),
                                 dat.GetRating5(), dat.GetRating6(), dat.GetRating7(), dat.GetRating8()};
    EXPECT_EQ(got, c.ratings) << c.word;
  }
}

TEST(TVDat, AssignCopiesEverythingAndUnstoredFieldsStayInMemory) {
  auto source = FullRecord();
  source->Marked = 1;
  source->TransientText = "nur im Speicher";
  source->MakeSearchText();
  TTVDat copy;
  copy.SearchText = "alt";
  copy.Assign(source.get());
  EXPECT_EQ(Save(copy), Save(*source));
  EXPECT_EQ(copy.Marked, 1);
  EXPECT_EQ(copy.TransientText, "nur im Speicher");
  EXPECT_EQ(copy.SearchText, "");  // a copy may be edited
  ASSERT_NE(copy.Picture, nullptr);
  // The picture is copied, not shared, so each record owns its own.
  EXPECT_NE(copy.Picture.get(), source->Picture.get());
  EXPECT_EQ(copy.Picture->FileName, ".PNG");
  const auto read = Load(Save(*source));
  EXPECT_EQ(read->Marked, 0);
  EXPECT_EQ(read->TransientText, "");
  // Assigning null leaves the record as it was, whereas assigning an empty record clears it,
  // picture included.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Title, "Tatort");
  const TTVDat empty;
  copy.Assign(&empty);
  EXPECT_EQ(copy.Picture, nullptr);
}

TEST(TVDat, ReaderEdgeCases) {
  TBytes skipped;
  // Tag 13 is not known to the reader, which uses the item length to step over it and reach the
  // title.
  PutItem(skipped, 13, 3, {'x', 'y', 'z'});
  PutItem(skipped, 3, 2, {'H', 'i'});
  EXPECT_EQ(Load(skipped)->Title, "Hi");

  TBytes negative;
  PutItem(negative, 3, 2, {'H', 'i'});
  PutItem(negative, 4, -5, {});
  PutItem(negative, 5, 2, {'n', 'o'});
  const auto stopped = Load(negative);
  EXPECT_EQ(stopped->Title, "Hi");
  EXPECT_EQ(stopped->LongDescription, "") << "a negative length ends the reader";

  TBytes widths;
  // Two payload bytes replace the low half of 0x7F7F7F7F, giving 0x7F7F1234.
  PutItem(widths, 1, 2, {0x34, 0x12});                    // short: low-order bytes only
  PutItem(widths, 12, 3, {9, 8, 7});                      // long: the first byte, then on past the rest
  PutItem(widths, 16, 0, {});                             // empty: nothing
  PutItem(widths, 3, 1, {'T'});
  auto old = std::make_unique<TTVDat>();
  old->ChannelId = 0x7F7F7F7F;
  old->GenreCode = 500;
  old->Actors = "kept";
  const auto read = Load(widths, std::move(old));
  EXPECT_EQ(read->ChannelId, 0x7F7F1234);
  EXPECT_EQ(read->Byte12, 9);
  EXPECT_EQ(read->GenreCode, 500);
  EXPECT_EQ(read->Title, "T");
  EXPECT_EQ(read->Actors, "kept");

  TMemoryStream empty;
  std::unique_ptr<TTVDat> created;
  TTVDat::LoadFromStream(&empty, 0, created);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->ChannelId, 0);

  // An item longer than the data is treated by kind: a picture cut short throws, while a text
  // keeps the bytes that are there.
  TBytes cutPicture;
  PutItem(cutPicture, 21, 100, {0, 0, 0, 0});
  EXPECT_THROW(Load(cutPicture), EReadError);

  TBytes cutText;
  PutItem(cutText, 3, 100, {'a', 'b'});
  EXPECT_EQ(Load(cutText)->Title, "ab");
}

// Seven bytes are exactly the first item, five of header and two of text. The second item stays
// unread and the stream stops in front of it.
TEST(TVDat, ReaderTakesOnlySizeBytesOfItems) {
  TBytes bytes;
  PutItem(bytes, 3, 2, {'H', 'i'});
  PutItem(bytes, 4, 2, {'n', 'o'});
  TMemoryStream stream(bytes);
  std::unique_ptr<TTVDat> dat;
  TTVDat::LoadFromStream(&stream, 7, dat);
  EXPECT_EQ(dat->Title, "Hi");
  EXPECT_EQ(dat->ShortDescription, "");
  EXPECT_EQ(stream.Position(), 7u);
}

// Empty texts add nothing to the size of the object; "abc" and "de" add 3 + 2 = 5 bytes.
TEST(TVDat, MemorySizeCountsTheTexts) {
  TTVDat dat;
  const std::size_t bare = dat.GetMemorySize();
  dat.Title = "abc";
  dat.TransientText = "de";
  EXPECT_EQ(dat.GetMemorySize(), bare + 5);
  EXPECT_EQ(bare, sizeof(TTVDat));
}

}  // namespace
}  // namespace qv
