/*
 * Checks how an index is read, using indexes built in memory. TIndexBuilder strings items together
 * behind a version byte and packs them, and EncipheredList makes the payload of item 8 in the
 * reverse order of the reader: packed first, then enciphered. The tests cover which list wins, the
 * key modifier, reuse of one TExtDirlist and damaged input.
 */
#include "foundation/settings/ext_dirlist.h"

#include "foundation/codecs/compressor.h"
#include "foundation/codecs/tests/blowfish_sender.h"
#include "foundation/settings/wide_tag_items.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Bytes = std::vector<std::uint8_t>;

// What a data server sends as item 8: the packed list, n filler bytes and the byte n, then
// every block enciphered with the key changed by the modifier's low byte.
std::string EncipheredList(const std::string& lines, const TIndexKey& key, std::uint8_t modifier) {
  Bytes data(lines.begin(), lines.end());
  TCompressor().PackStream(data, TCompressor::ModeCompressedScrambled);
  TIndexKey changed = key;
  for (std::uint8_t& b : changed) b ^= modifier;
  // Counted on the packed size, with one block more than the full ones so that the count byte
  // fits: 13 bytes make 2 blocks, 16 bytes make 3.
  const std::size_t blocks = data.size() / 8 + 1;
  data = BlowfishSenderStream(std::move(data), changed, blocks);
  return std::string(data.begin(), data.end());
}

// Text and Number return the builder so that calls chain. Packed works on a copy and leaves the
// collected items as they are.
class TIndexBuilder {
public:
  TIndexBuilder& Text(std::uint16_t tag, std::string_view text) {
    AppendWideTagItem(content_, tag, text);
    return *this;
  }
  TIndexBuilder& Number(std::uint16_t tag, std::int32_t value) {
    AppendWideTagValue(content_, tag, value);
    return *this;
  }
  Bytes Packed() const {
    Bytes packed = content_;
    TCompressor().PackStream(packed, TCompressor::ModeCompressedScrambled);
    return packed;
  }

private:
  Bytes content_{3};  // the version byte, any value
};

const TIndexKey Key = DefaultIndexKey;

// Tags 2 and 4 have no case in the reader and must leave no trace. The Windows-1252 byte FC has to
// come out as a UTF-8 "ü".
TEST(ExtDirlist, ReadsEveryItemAndSkipsOthers) {
  const Bytes index = TIndexBuilder()
                          .Text(1, "vd001.qvd\r\nvd002.qvd\r\n")
                          .Text(2, "skipped")
                          .Text(3, "Neue Sender verf\xFCgbar")
                          .Number(4, 77)
                          .Text(5, "five")
                          .Text(6, "4.3")
                          .Number(9, 1234)
                          .Text(10, "banner1\r\nbanner2")
                          .Packed();
  TExtDirlist list;
  list.LoadFromStream(&index, Key);
  EXPECT_THAT(list.FileLines, ElementsAre("vd001.qvd", "vd002.qvd"));
  EXPECT_EQ(list.MessageText, "Neue Sender verfügbar");
  EXPECT_EQ(list.Text5, "five");
  EXPECT_EQ(list.VersionText, "4.3");
  EXPECT_EQ(list.Value9, 1234);
  EXPECT_THAT(list.BannerLines, ElementsAre("banner1", "banner2"));
}

// Sender and reader meet at 0xA5, since the reader takes 0x1A5 & 0xFF. The plain list is read as
// well, then replaced.
TEST(ExtDirlist, TheEncipheredListOverridesThePlainOneWithTheModifiedKey) {
  const Bytes index = TIndexBuilder()
                          .Text(1, "plain.qvd\r\n")
                          .Number(7, 0x1A5)  // only the low byte counts
                          .Text(8, EncipheredList("secret1.qvd\r\nsecret2.qvd\r\n", Key, 0xA5))
                          .Packed();
  TExtDirlist list;
  list.LoadFromStream(&index, Key);
  EXPECT_THAT(list.FileLines, ElementsAre("secret1.qvd", "secret2.qvd"));
}

// With no item 7 the modifier stays 0 and the XOR changes nothing. One flipped key bit must
// already spoil the list.
TEST(ExtDirlist, WithoutAModifierTheKeyIsUsedAsHandedIn) {
  const Bytes index = TIndexBuilder().Text(8, EncipheredList("a.qvd\r\n", Key, 0)).Packed();
  TExtDirlist list;
  list.LoadFromStream(&index, Key);
  EXPECT_THAT(list.FileLines, ElementsAre("a.qvd"));

  TIndexKey other = Key;
  other[0] ^= 1;
  list.LoadFromStream(&index, other);
  EXPECT_THAT(list.FileLines, Not(ElementsAre("a.qvd")));
}

TEST(ExtDirlist, ASecondIndexEmptiesEverythingReadBefore) {
  const Bytes first =
      TIndexBuilder().Text(1, "a.qvd").Text(3, "m").Text(5, "t").Text(6, "4.3").Number(9, 5).Text(10, "b").Packed();
  // Holds just the version byte, so whatever is still set after loading it would come from the
  // first index.
  const Bytes second = TIndexBuilder().Packed();
  TExtDirlist list;
  list.LoadFromStream(&first, Key);
  list.LoadFromStream(&second, Key);
  EXPECT_THAT(list.FileLines, IsEmpty());
  EXPECT_THAT(list.BannerLines, IsEmpty());
  EXPECT_EQ(list.MessageText + list.Text5 + list.VersionText, "");
  EXPECT_EQ(list.Value9, 0);

  list.LoadFromStream(&first, Key);
  list.LoadFromStream(nullptr, Key);  // no stream: nothing happens
  EXPECT_THAT(list.FileLines, ElementsAre("a.qvd"));
}

TEST(ExtDirlist, ADamagedIndexYieldsWhatCouldBeRead) {
  Bytes content{3};
  AppendWideTagItem(content, 3, "kept");
  // Tag 6 announces 50 payload bytes and only one follows, so the reader has to stop there and
  // keep the message read before.
  const Bytes cut = {6, 0, 50, 0, 0, 0, '4'};  // runs past the end
  content.insert(content.end(), cut.begin(), cut.end());
  TCompressor().PackStream(content, TCompressor::ModeCompressedScrambled);
  TExtDirlist list;
  list.LoadFromStream(&content, Key);
  EXPECT_EQ(list.MessageText, "kept");
  EXPECT_EQ(list.VersionText, "");

  Bytes broken = content;
  // Half a container: the object is emptied before unpacking, so the earlier "kept" must be gone.
  broken.resize(broken.size() / 2);
  list.LoadFromStream(&broken, Key);
  EXPECT_EQ(list.MessageText, "");
}

}  // namespace
}  // namespace qv
