/*
 * Feeds hand-built tagged items to ReadChannelRecord and checks which channel field each tag
 * fills. Read starts from a default TChannel, so a field whose item is missing, empty or shorter
 * than the field shows what is left of its default.
 */
#include "foundation/listings/channel_record.h"

#include <gtest/gtest.h>

#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

using test::PutItem;
using test::TBytes;

std::unique_ptr<TChannel> Read(const TBytes& bytes) {
  TMemoryStream record(bytes);
  auto channel = std::make_unique<TChannel>();
  ReadChannelRecord(record, *channel);
  return channel;
}

TEST(ChannelRecord, ShortAndLongPayloads) {
  TBytes bytes;
  PutItem(bytes, 30, 4, {0x39, 0x30, 0, 0});               // ID 12345
  PutItem(bytes, 39, 6, {1, 0, 0, 0, 0xEE, 0xEE});         // Kanum: four bytes, then on past the rest
  PutItem(bytes, 48, 1, {0x2C});                           // Country: one byte of two
  PutItem(bytes, 52, 4, {10, 0xEE, 0xEE, 0xEE});           // Charakter: one byte
  PutItem(bytes, 69, 2, {0xFF, 0xFF});                     // TimeShift -1
  PutItem(bytes, 70, 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F});   // SortID 1.5
  PutItem(bytes, 32, 3, {'A', 'R', 'D'});
  PutItem(bytes, 33, 5, {'W', 0xFC, 'r', 'z', 'e'});       // Windows-1252
  PutItem(bytes, 58, 2, {'d', 'e'});
  const auto c = Read(bytes);
  EXPECT_EQ(c->ID, 12345);
  EXPECT_EQ(c->Kanum, 1);
  EXPECT_EQ(c->Country, 0x2C);
  EXPECT_EQ(c->Charakter, 10);
  EXPECT_EQ(c->TimeShift, -1);
  EXPECT_EQ(c->SortID, 1.5);
  EXPECT_EQ(c->NameShort, "ARD");
  EXPECT_EQ(c->NameLong, "Würze");
  EXPECT_EQ(c->FileGrpID, "de");
}

TEST(ChannelRecord, ShortPayloadKeepsTheHighBytesOfTheDefault) {
  TBytes bytes;
  // The lowest byte comes first, so 05 replaces just the last FF of the default 0x1FFFFFFF.
  PutItem(bytes, 54, 1, {0x05});
  EXPECT_EQ(Read(bytes)->ChannelInt54, 0x1FFFFF05);
}

TEST(ChannelRecord, SkippedTagsEmptyItemsAndCutPayloads) {
  TBytes bytes;
  // Their payloads have to be skipped by length, or the items that follow would be read from the
  // wrong place.
  for (const std::uint8_t tag : {36, 38, 40, 49, 29, 75, 200}) PutItem(bytes, tag, 2, {'x', 'x'});
  PutItem(bytes, 32, 0, {});
  PutItem(bytes, 33, -4, {});
  PutItem(bytes, 34, 2, {'o', 'k'});
  // The item claims 50 bytes and three follow: the text keeps what is there.
  PutItem(bytes, 42, 50, {'c', 'u', 't'});
  const auto c = Read(bytes);
  EXPECT_EQ(c->NameShort, "");
  EXPECT_EQ(c->NameLong, "");
  EXPECT_EQ(c->Address, "ok");
  EXPECT_EQ(c->WebLink, "cut");
}

TEST(ChannelRecord, LogosInTheLongPictureForm) {
  const TBytes png = test::EncodePng(test::PositionPicture(2, 1));
  // The long form is a four-byte name length, the name, a four-byte data length and the data.
  TBytes picture{4, 0, 0, 0, '.', 'P', 'N', 'G'};
  test::PutLE(picture, static_cast<std::uint32_t>(png.size()), 4);
  picture.insert(picture.end(), png.begin(), png.end());
  TBytes bytes;
  PutItem(bytes, 35, static_cast<std::int32_t>(picture.size()), picture);
  // Eight zero bytes give an empty name and no data, which leaves the channel without this logo.
  PutItem(bytes, 63, 8, TBytes(8, 0));
  const auto c = Read(bytes);
  ASSERT_NE(c->Logo2, nullptr);
  EXPECT_EQ(c->Logo2->FileName, ".PNG");
  EXPECT_EQ(c->Logo2->Data(), png);
  EXPECT_EQ(c->Logo3, nullptr);
}

}  // namespace
}  // namespace qv
