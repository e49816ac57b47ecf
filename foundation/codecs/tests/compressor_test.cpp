/*
 * Pins down the byte layout and the round trips of the compressor's current stream form, and the
 * decoding of the older form that data servers make. The current form is a seven-byte header, an
 * optional password block and a body that may be compressed, scrambled and masked; the older one
 * keeps its parameters in a trailer. Expected bodies are rebuilt here from the scramble generator
 * and the HZL driver, so a change that packing and unpacking share still fails. Further tests
 * cover damaged input, events and use from several threads.
 */
#include "foundation/codecs/compressor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "foundation/codecs/blowfish.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/tests/sample_data.h"

namespace qv {
namespace {

using Bytes = TCompressor::TBytes;

// The fixed seed makes each run use the same bytes, and such data hardly compresses, unlike the
// listing text.
Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  return data;
}

Bytes Text(std::size_t size) {
  const std::string text = sample_data::ListingText(size);
  return Bytes(text.begin(), text.end());
}

// Works for non-empty data only, because the driver raises on an empty input.
Bytes Hzl(const Bytes& data) {
  Bytes out;
  TLzrw().Compress(data, out);
  return out;
}

Bytes Header(const Bytes& packed) { return Bytes(packed.begin(), packed.begin() + 7); }
Bytes Body(const Bytes& packed) { return Bytes(packed.begin() + 7, packed.end()); }
// After the four magic bytes come the compressed flag, the level and the password flag, at offsets
// 4, 5 and 6.
Bytes CurrentHeader(std::uint8_t compressed, std::uint8_t level, std::uint8_t password) {
  return {0xB0, 'Q', 'V', 'r', compressed, level, password};
}

TEST(Compressor, ScrambleGeneratorFollowsItsFormula) {
  TScrambleRandom one(1);
  TScrambleRandom top(0xFFFFFFFF);
  // Every scrambled body depends on this sequence, so the literal draws guard streams that already
  // exist.
  EXPECT_THAT((std::vector<int>{one.Next(), one.Next(), one.Next(), one.Next(), one.Next()}),
              testing::ElementsAre(8, 219, 51, 69, 171));
  EXPECT_THAT((std::vector<int>{top.Next(), top.Next(), top.Next()}), testing::ElementsAre(246, 51, 132));
}

TEST(Compressor, ScrambleBlockIsFilledFromTheEnd) {
  TCompressor::TScrambleBlock block;
  TCompressor::FillScrambleBlock(block, 1);
  EXPECT_EQ(block[64], 8);
  EXPECT_EQ(block[63], 219);
  EXPECT_EQ(block[62], 51);
  // The block has 65 entries: the first draw lands at index 64, and after 64 skipped draws the
  // 65th must be the one at index 0.
  TScrambleRandom random(1);
  for (int k = 0; k < 64; ++k) random.Next();
  EXPECT_EQ(block[0], random.Next());
}

TEST(Compressor, HeadersByModeLevelAndSize) {
  // Modes 2 and 4 compress only from 100 bytes on, as the pairs of 99 and 100 show. Level 0
  // becomes 1 where the body is scrambled or compressed, while a level given with mode 1 scrambles
  // although the mode alone would not. Mode 9 is handled like mode 1. The result of unpacking
  // tells the form found: 1 plain, 2 compressed and scrambled, 3 scrambled only.
  const struct {
    std::uint8_t mode, level;
    std::size_t size;
    Bytes header;
    std::uint8_t result;
  } cases[] = {
      {2, 0, 99, CurrentHeader(0, 1, 0), 3},   {2, 0, 100, CurrentHeader(1, 1, 0), 2},
      {4, 0, 500, CurrentHeader(1, 1, 0), 2},  {4, 0, 99, CurrentHeader(0, 0, 0), 1},
      {1, 0, 500, CurrentHeader(0, 0, 0), 1},  {0, 0, 500, CurrentHeader(0, 0, 0), 1},
      {3, 0, 500, CurrentHeader(0, 1, 0), 3},  {1, 0, 0, CurrentHeader(0, 0, 0), 1},
      {2, 0, 0, CurrentHeader(0, 1, 0), 3},    {2, 3, 500, CurrentHeader(1, 3, 0), 2},
      {1, 2, 500, CurrentHeader(0, 2, 0), 3},  {3, 7, 500, CurrentHeader(0, 7, 0), 3},
      {9, 0, 500, CurrentHeader(0, 0, 0), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " level " << int(c.level) << " size " << c.size);
    const Bytes data = Text(c.size);
    Bytes stream = data;
    TCompressor().PackStreamLevel(stream, c.mode, c.level);
    EXPECT_EQ(Header(stream), c.header);
    if (c.header[4] == 0) {
      EXPECT_EQ(stream.size(), 7 + c.size);
    }
    // Starts at a value no case expects, so a level that is never set would be noticed.
    std::uint8_t level = 255;
    EXPECT_EQ(TCompressor().UnpackStreamLevel(stream, level), c.result);
    EXPECT_EQ(level, c.header[5]);
    EXPECT_EQ(stream, data);
  }
}

TEST(Compressor, PlainModeKeepsTheBytes) {
  const Bytes data = RandomBytes(500, 3);
  Bytes stream = data;
  TCompressor().PackStream(stream, 1);
  ASSERT_EQ(stream.size(), 507u);
  EXPECT_EQ(Body(stream), data);
}

TEST(Compressor, RandomLevelsAreDrawnFromTheirRange) {
  // A level from 10 to 199 asks for a random one from that range; the header stores the level
  // drawn, not the one asked for.
  for (std::uint8_t asked : {10, 50, 199}) {
    Bytes stream = Text(300);
    TCompressor().PackStreamLevel(stream, 2, asked);
    EXPECT_GE(stream[5], 10);
    EXPECT_LE(stream[5], 199);
  }
}

// Sizes around the draws worked out side by side, a body longer than a block, and bodies that
// end around the first seed's draws worked out once.
TEST(Compressor, LevelOneAndTwoXorTheirKeyStreams) {
  // Level 2 is the level 1 key stream with this block laid over it again and again: byte 70 also
  // meets block[5], since 70 % 65 is 5.
  TCompressor::TScrambleBlock block;
  TCompressor::FillScrambleBlock(block, TCompressor::LevelSeed2);
  for (const std::size_t size : {1, 7, 8, 9, 15, 16, 17, 80, 99, 65535, 65536, 65537, 65545, 70001}) {
    const Bytes data = Text(size);
    Bytes one = data;
    TCompressor().PackStream(one, 3);
    Bytes two = data;
    TCompressor().PackStreamLevel(two, 3, 2);
    // Two generators with the same seed, because each body must meet the sequence from its first
    // draw.
    TScrambleRandom random1(TCompressor::LevelSeed1);
    TScrambleRandom random2(TCompressor::LevelSeed1);
    for (std::size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(one[7 + i], data[i] ^ random1.Next()) << size << " at " << i;
      EXPECT_EQ(two[7 + i], data[i] ^ random2.Next() ^ block[i % 65]) << size << " at " << i;
    }
  }
}

TEST(Compressor, LevelThreeSwapsPairsButTheLastFullOne) {
  TCompressor::TScrambleBlock block;
  TCompressor::FillScrambleBlock(block, TCompressor::LevelSeed3);
  // The index is the byte's place in the original data, not the place it is moved to.
  auto x = [&](char c, int i) { return static_cast<std::uint8_t>(c ^ block[static_cast<std::size_t>(i)]); };
  Bytes four = {'a', 'b', 'c', 'd'};
  TCompressor().PackStreamLevel(four, 1, 3);
  // The pair c, d ends the body and keeps its order; in the five-byte body below, e follows it and
  // the pair is swapped.
  EXPECT_EQ(Body(four), (Bytes{x('b', 1), x('a', 0), x('c', 2), x('d', 3)}));
  Bytes five = {'a', 'b', 'c', 'd', 'e'};
  TCompressor().PackStreamLevel(five, 1, 3);
  EXPECT_EQ(Body(five), (Bytes{x('b', 1), x('a', 0), x('d', 3), x('c', 2), x('e', 4)}));
}

TEST(Compressor, RandomLevelInterleavesHalves) {
  Bytes five = {'a', 'b', 'c', 'd', 'e'};
  TCompressor().PackStreamLevel(five, 1, 100);
  // The level found in the header is the block's seed, so a reader can rebuild the block although
  // the level was drawn at random.
  TCompressor::TScrambleBlock block;
  TCompressor::FillScrambleBlock(block, five[5]);
  auto x = [&](char c, int i) { return static_cast<std::uint8_t>(c ^ block[static_cast<std::size_t>(i)]); };
  // The halves a, b and c, d are dealt out in turn, and the odd last byte stays at the end.
  EXPECT_EQ(Body(five), (Bytes{x('a', 0), x('c', 2), x('b', 1), x('d', 3), x('e', 4)}));
}

TEST(Compressor, RoundTripsThroughEveryModeLevelAndPassword) {
  // The sizes lie around the places where the handling changes: no or few bytes for the pair
  // swaps, 65 for the scramble block, 131 for one byte past two blocks, 100 for compression and
  // 4097 for one byte past the LZHUF ring.
  for (std::size_t size : {0u, 1u, 2u, 3u, 5u, 64u, 65u, 66u, 99u, 100u, 131u, 4097u, 12000u}) {
    const Bytes data = size % 2 ? RandomBytes(size, static_cast<std::uint32_t>(size)) : Text(size);
    for (std::uint8_t mode : {0, 1, 2, 3, 4}) {
      for (std::uint8_t level : {0, 1, 2, 3, 10, 123, 199, 200}) {
        for (const std::string text : {"", "g", "geheim\xE4"}) {
          SCOPED_TRACE(testing::Message() << size << "/" << int(mode) << "/" << int(level) << "/" << text);
          const auto password = TCodePageBytes::FromBytes(text);
          Bytes stream = data;
          TCompressor().PackStreamEx(stream, mode, password, level);
          // An empty password sets no flag, so such a stream can be read without one.
          EXPECT_EQ(stream[6], password.empty() ? 0 : 1);
          std::uint8_t found = 0;
          TCompressor().UnpackStreamEx(stream, found, password);
          ASSERT_EQ(stream, data);
        }
      }
    }
  }
}

// A reader of file after file keeps two buffers: each unpack writes into the spare one's room,
// whatever size, form and level came before.
TEST(Compressor, UnpackingIntoAKeptSpareBuffer) {
  struct TCase {
    std::size_t size;
    std::uint8_t mode, level;
  };
  // Long bodies are followed by short and empty ones, so bytes or a length left over in the spare
  // buffer would spoil a later result.
  const TCase cases[] = {{12000, 2, 1}, {300, 2, 2}, {0, 2, 1},  {5000, 4, 0},   {99, 2, 1},
                         {20000, 2, 3}, {131, 2, 123}, {64, 3, 10}, {4097, 1, 0}, {7000, 2, 199}};
  Bytes stream, spare;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << "/" << int(c.mode) << "/" << int(c.level));
    const Bytes data = c.size % 2 ? RandomBytes(c.size, static_cast<std::uint32_t>(c.size)) : Text(c.size);
    Bytes packed = data;
    TCompressor().PackStreamLevel(packed, c.mode, c.level);
    Bytes alone = packed;
    std::uint8_t levelAlone = 0, level = 0;
    // The call without a spare buffer supplies the form and level that the call with one must
    // match.
    const std::uint8_t form = TCompressor().UnpackStreamLevel(alone, levelAlone);
    stream = packed;
    EXPECT_EQ(TCompressor().UnpackStreamLevel(stream, level, spare), form);
    EXPECT_EQ(level, levelAlone);
    ASSERT_EQ(stream, data);
  }
  Bytes damaged = Text(5000);
  TCompressor().PackStreamLevel(damaged, TCompressor::ModeCompressedScrambled, 1);
  // With half the body gone the bits run out before the original size is reached, and this must
  // raise with a kept buffer too.
  damaged.resize(damaged.size() / 2);
  std::uint8_t level = 0;
  EXPECT_THROW(TCompressor().UnpackStreamLevel(damaged, level, spare), ELzrw1Exception);
}

TEST(Compressor, PasswordBlockAndMaskedBodies) {
  const Bytes data = Text(50);
  Bytes stream = data;
  TCompressor().PackStreamEx(stream, 1, TCodePageBytes::FromBytes("abc"), 0);
  // A password puts six bytes between header and body, so the masked body starts at offset 7 + 6 =
  // 13.
  EXPECT_EQ(Bytes(stream.begin() + 7, stream.begin() + 13), (Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(stream[13], data[0] ^ 'a');
  // The three-byte password repeats over the body, so byte 3 meets its first letter again.
  EXPECT_EQ(stream[16], data[3] ^ 'a');
  Bytes unmasked = stream;
  // Unpacking without the password is no error: header and password block are removed and the body
  // stays masked.
  EXPECT_EQ(TCompressor().UnpackStream(unmasked), 1);
  EXPECT_EQ(unmasked, Bytes(stream.begin() + 13, stream.end()));

  Bytes compressed = Text(1000);
  TCompressor().PackStreamEx(compressed, 2, TCodePageBytes::FromBytes("richtig"), 0);
  std::uint8_t level = 0;
  // Plain bodies give no sign of a wrong password, but here the wrong mask spoils the HZL magic,
  // and the driver raises.
  EXPECT_THROW(TCompressor().UnpackStreamEx(compressed, level, TCodePageBytes::FromBytes("falsch!")), ELzrw1Exception);
}

TEST(Compressor, CompressedLevelZeroFromElsewhere) {
  const Bytes data = Text(400);
  // Packing raises level 0 to 1 when it compresses, so this header has to be put together by hand;
  // result 4 stands for compressed but not scrambled.
  Bytes stream = CurrentHeader(1, 0, 0);
  const Bytes hzl = Hzl(data);
  stream.insert(stream.end(), hzl.begin(), hzl.end());
  EXPECT_EQ(TCompressor().UnpackStream(stream), 4);
  EXPECT_EQ(stream, data);

  // A password flag other than 0 or 1 leaves the body as it is.
  Bytes odd = CurrentHeader(1, 0, 2);
  odd.insert(odd.end(), hzl.begin(), hzl.end());
  EXPECT_EQ(TCompressor().UnpackStream(odd), 1);
  EXPECT_EQ(odd, hzl);
}

TEST(Compressor, DamagedCurrentForm) {
  Bytes other = {'P', 'K', 3, 4, 5, 6, 7, 8};
  // Starts at 9 to show that the level is reset to 0 even when the magic is not recognised.
  std::uint8_t level = 9;
  EXPECT_EQ(TCompressor().UnpackStreamLevel(other, level), TCompressor::ResultUnknownMagic);
  EXPECT_EQ(other, (Bytes{'P', 'K', 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(level, 0);
  // Fewer than four bytes cannot hold the magic and count as unknown, not as a read error.
  Bytes tiny = {0xB0, 'Q'};
  EXPECT_EQ(TCompressor().UnpackStream(tiny), TCompressor::ResultUnknownMagic);
  Bytes empty;
  EXPECT_EQ(TCompressor().UnpackStream(empty), TCompressor::ResultUnknownMagic);

  // Once the magic matches, a missing rest raises: here two header bytes are absent, below it is
  // four of the six password block bytes.
  Bytes headerCut = {0xB0, 'Q', 'V', 'r', 1};
  EXPECT_THROW(TCompressor().UnpackStream(headerCut), EReadError);
  Bytes blockCut = {0xB0, 'Q', 'V', 'r', 0, 0, 1, 1, 0};
  EXPECT_THROW(TCompressor().UnpackStream(blockCut), EReadError);

  Bytes truncated = Text(5000);
  TCompressor().PackStream(truncated, 2);
  // Twelve bytes leave 7 of header and 5 of the 8 that the HZL header needs.
  truncated.resize(12);
  EXPECT_THROW(TCompressor().UnpackStream(truncated), ELzrw1Exception);

  Bytes huge = CurrentHeader(1, 0, 0);
  // Claims 0x7FFFFFFF bytes, about 2 GB, with no bits behind it; the claim must end in an
  // exception, not in a result made up of zeros.
  const Bytes claim = {'!', 'H', 'Z', 'L', 0xFF, 0xFF, 0xFF, 0x7F};
  huge.insert(huge.end(), claim.begin(), claim.end());
  EXPECT_THROW(TCompressor().UnpackStream(huge), ELzrw1Exception);
}

// A writer of the older form, as the data servers make it.
struct TLegacyFile {
  bool compressed = false;
  // The distance between neighbouring bytes of a column when the body is reordered.
  std::uint16_t step = 7;
  Bytes key;  // empty: the short trailer
  Bytes magic = {'Q', 'V', 'R', '='};
  // Starts the scramble generator and travels in the trailer, so each file can have its own.
  std::uint32_t seed = 0x12345678;
};

TLegacyFile Form(bool compressed, std::uint16_t step = 7, Bytes key = {}, Bytes magic = {'Q', 'V', 'R', '='}) {
  return {compressed, step, std::move(key), std::move(magic)};
}

// Compresses, scrambles, reorders and enciphers in this order, which a reader has to undo from the
// end. The file is then magic, body, compressed flag, seed, step, optional key and trailer length,
// with the numbers in little-endian order.
Bytes WriteLegacy(const Bytes& data, const TLegacyFile& form) {
  Bytes content = form.compressed ? Hzl(data) : data;
  TScrambleRandom random(form.seed);
  for (auto& b : content) b ^= random.Next();
  Bytes body;
  // Writes the content column by column: with step 3, abcdefg becomes adgbecf. Step 1 or a step
  // beyond the size leaves the order as it was.
  for (std::size_t column = 0; column < form.step; ++column)
    for (std::size_t p = column; p < content.size(); p += form.step) body.push_back(content[p]);
  if (std::any_of(form.key.begin(), form.key.end(), [](std::uint8_t b) { return b != 0; })) {
    TBlowfish cipher;
    cipher.BlowfishInit(form.key);
    // Only whole blocks are enciphered; up to seven bytes at the end remain merely scrambled and
    // reordered.
    for (std::size_t at = 0; at + 8 <= body.size(); at += 8) {
      std::uint32_t halves[2] = {};
      for (std::size_t k = 0; k < 8; ++k) halves[k / 4] |= static_cast<std::uint32_t>(body[at + k]) << (8 * (k % 4));
      cipher.BlowfishEncryptBlock(halves[1], halves[0]);
      for (std::size_t k = 0; k < 8; ++k) body[at + k] = static_cast<std::uint8_t>(halves[k / 4] >> (8 * (k % 4)));
    }
  }
  Bytes file = form.magic;
  file.insert(file.end(), body.begin(), body.end());
  file.push_back(form.compressed ? 1 : 0);
  for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(form.seed >> (8 * k)));
  file.push_back(static_cast<std::uint8_t>(form.step));
  file.push_back(static_cast<std::uint8_t>(form.step >> 8));
  file.insert(file.end(), form.key.begin(), form.key.end());
  // The length counts the whole trailer with its own two bytes: 1 + 4 + 2 + 2 = 9, and 16 more
  // with a key.
  const std::uint16_t trailer = form.key.empty() ? 9 : 25;
  file.push_back(static_cast<std::uint8_t>(trailer));
  file.push_back(0);
  return file;
}

TEST(Compressor, OlderFormsDecode) {
  const Bytes key = {'k', 'e', 'y', '-', 'o', 'f', '-', 's', 'i', 'x', 't', 'e', 'e', 'n', '!', '!'};
  const struct {
    const char* name;
    TLegacyFile form;
    std::size_t size;
  } cases[] = {
      {"plain", Form(false), 1000},
      {"compressed", Form(true), 3000},
      {"current magic", Form(false, 3, {}, {0xB0, 'Q', 'V', 'r'}), 200},
      {"step one", Form(false, 1), 50},
      {"step beyond size", Form(false, 500), 20},
      {"keyed", Form(true, 13, key), 2001},
      {"zero key", Form(false, 7, Bytes(16, 0)), 77},
      {"empty body", Form(false), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes data = Text(c.size);
    Bytes stream = WriteLegacy(data, c.form);
    TCompressor compressor;
    ASSERT_TRUE(compressor.UnpackLegacyStream(stream));
    EXPECT_EQ(stream, data);
    EXPECT_TRUE(compressor.Errors.empty());
  }
  // The entry point for the current form also accepts the older one, and reports it as scrambled
  // only with level 0.
  Bytes viaCurrent = WriteLegacy(Text(100), Form(false));
  std::uint8_t level = 9;
  EXPECT_EQ(TCompressor().UnpackStreamLevel(viaCurrent, level), 3);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(viaCurrent, Text(100));
}

TEST(Compressor, DamagedOlderFormsFailCleanly) {
  const Bytes good = WriteLegacy(Text(300), Form(false));
  auto withTrailerLength = [&](std::uint16_t length) {
    Bytes b = good;
    // The trailer length is the last two bytes of the file, so it can be falsified without
    // touching anything else.
    b[b.size() - 2] = static_cast<std::uint8_t>(length);
    b[b.size() - 1] = static_cast<std::uint8_t>(length >> 8);
    return b;
  };
  Bytes stepZero = WriteLegacy(Text(300), Form(false, 0));
  Bytes noMagic = good;
  noMagic[0] = 'X';
  const struct {
    const char* name;
    Bytes stream;
  } cases[] = {
      {"empty", {}},
      {"no magic", noMagic},
      {"magic only", {'Q', 'V', 'R', '='}},
      {"trailer length 8", withTrailerLength(8)},
      {"trailer longer than the file", withTrailerLength(static_cast<std::uint16_t>(good.size() - 3))},
      {"trailer length 65535", withTrailerLength(65535)},
      {"step 0", stepZero},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes stream = c.stream;
    EXPECT_FALSE(TCompressor().UnpackLegacyStream(stream));
    // A refused stream must come back unchanged, so that the caller can still try something else
    // with it.
    EXPECT_EQ(stream, c.stream);
  }

  Bytes broken = WriteLegacy(Text(3000), Form(true));
  // The first body byte is the first content byte whatever the step, and a bit flipped under the
  // XOR scramble stays flipped after it is undone.
  broken[4] ^= 0x55;  // the first byte of the HZL magic
  TCompressor compressor;
  // An old entry shows that each run starts with an empty error list.
  compressor.Errors = {"from before"};
  EXPECT_FALSE(compressor.UnpackLegacyStream(broken));
  EXPECT_THAT(compressor.Errors, testing::ElementsAre("Compressor : input stream contains no valid header !"));
}

TEST(Compressor, EventsReportProgressAndTheEnd) {
  TCompressor compressor;
  std::vector<int> percents;
  int done = 0;
  compressor.OnProgress = [&](TCompressor& sender, int percent) {
    EXPECT_EQ(&sender, &compressor);
    percents.push_back(percent);
  };
  compressor.OnDone = [&](TCompressor&) { ++done; };
  Bytes stream = Text(100000);
  compressor.PackStream(stream, 2);
  ASSERT_FALSE(percents.empty());
  // The last percentage is the packed size without the seven-byte header, relative to the original
  // size.
  EXPECT_EQ(percents.back(), std::lround(100.0 * static_cast<double>(stream.size() - 7) / 100000.0));
  compressor.UnpackStream(stream);
  // The end is reported once for packing and once for unpacking.
  EXPECT_EQ(done, 2);
}

TEST(Compressor, ThreadsUnpackAtOnce) {
  std::vector<Bytes> originals, packed;
  for (std::uint8_t k = 0; k < 6; ++k) {
    originals.push_back(Text(20000 + 1000u * k));
    packed.push_back(originals.back());
    // Every third stream has a password, the modes alternate, and the levels run from 0 to 200 in
    // steps of 40, so that different paths run at the same time.
    TCompressor().PackStreamEx(packed.back(), k % 2 ? 2 : 4, TCodePageBytes::FromBytes(k % 3 ? "" : "pw"),
                                   static_cast<std::uint8_t>(k * 40));
  }
  std::vector<int> good(originals.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < originals.size(); ++t) {
    // The index is copied because the loop goes on changing it. The other data is shared, but each
    // thread writes only its own element of good, so no lock is needed.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        Bytes stream = packed[t];
        std::uint8_t level = 0;
        TCompressor().UnpackStreamEx(stream, level, TCodePageBytes::FromBytes(t % 3 ? "" : "pw"));
        Bytes again = stream;
        TCompressor().PackStream(again, 2);
        TCompressor().UnpackStream(again);
        good[t] += stream == originals[t] && again == originals[t];
      }
    });
  }
  // All threads must have ended before good is read and the shared vectors go out of scope.
  for (auto& thread : threads) thread.join();
  EXPECT_THAT(good, testing::Each(5));
}

TEST(Compressor, CompressStringGivesTheHzlStream) {
  std::string dest;
  // Gives the bare HZL stream, without the compressor's seven-byte header.
  LzrwCompressString("Kundeninfo 4.21", dest);
  const Bytes expected = Hzl(Bytes{'K', 'u', 'n', 'd', 'e', 'n', 'i', 'n', 'f', 'o', ' ', '4', '.', '2', '1'});
  EXPECT_EQ(Bytes(dest.begin(), dest.end()), expected);
  EXPECT_THROW(LzrwCompressString("", dest), ELzrw1Exception);
}

}  // namespace
}  // namespace qv
