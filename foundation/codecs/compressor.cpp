/*
 * Wraps byte streams into the container and undoes both of its forms. Packing compresses,
 * scrambles, masks and then puts the header in front; unpacking reads the header and takes the
 * steps backwards, so a change to one side needs its mirror on the other. The scrambles combine
 * XORs with generator draws or a 65-byte block and reorderings of bytes, and the level in the
 * header tells the reader which to undo. The older form has its own path, guided by a trailer at
 * its end.
 */
#include "foundation/codecs/compressor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "foundation/codecs/blowfish.h"
#include "foundation/codecs/lzh.h"

namespace qv {
namespace {

using TBytes = TCompressor::TBytes;
using TBody = std::span<std::uint8_t>;

constexpr std::array<std::uint8_t, 4> CurrentMagic = {0xB0, 'Q', 'V', 'r'};
constexpr std::array<std::uint8_t, 4> LegacyMagic = {'Q', 'V', 'R', '='};
constexpr std::size_t HeaderSize = 7;
constexpr std::size_t PasswordBlockSize = 6;
constexpr std::size_t MinimumToCompress = 100;
// Flag 1, seed 4, step 2 and length 2 make 9 bytes; a 16-byte key makes 25.
constexpr std::size_t LegacyShortTrailer = 9;
constexpr std::size_t LegacyKeyedTrailer = 25;

bool StartsWith(const TBytes& stream, const std::array<std::uint8_t, 4>& magic) {
  return stream.size() >= magic.size() && std::equal(magic.begin(), magic.end(), stream.begin());
}

std::uint32_t LittleEndian(const TBytes& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int k = width - 1; k >= 0; --k) value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
  return value;
}

bool IsRandomLevel(std::uint8_t level) { return level >= 10 && level <= 199; }

TCompressor::TScrambleBlock Block(std::uint32_t seed) {
  TCompressor::TScrambleBlock block;
  TCompressor::FillScrambleBlock(block, seed);
  return block;
}

// The block repeats every 65 bytes, so byte 65 meets block[0] again. A second call with the same
// block undoes the first.
void XorBlock(TBody body, const TCompressor::TScrambleBlock& block) {
  std::size_t j = 0;
  for (auto& b : body) {
    b ^= block[j];
    j = j + 1 == block.size() ? 0 : j + 1;
  }
}

// Steps of the scramble generator taken as one: state * Multiplier + Increment.
struct TScrambleJump {
  std::uint32_t Multiplier = 1, Increment = 0;
};

constexpr TScrambleJump JumpOf(std::size_t steps) {
  TScrambleJump jump;
  for (std::size_t k = 0; k < steps; ++k) {
    jump.Multiplier *= TScrambleRandom::Multiplier;
    jump.Increment = TScrambleRandom::Step(jump.Increment);
  }
  return jump;
}

// Byte i takes draw i of the generator seeded with seed. Each step waits for the one before,
// so eight draws are worked out side by side, each lane jumping eight steps at once.
void XorDraws(TBody body, std::uint32_t seed) {
  constexpr std::size_t Lanes = 8;
  constexpr TScrambleJump Jump = JumpOf(Lanes);
  std::array<std::uint32_t, Lanes> lanes;  // the states of the next eight draws
  std::uint32_t state = seed;
  // The generator steps before it draws, so lane 0 holds the state one step after the seed and
  // lane 7 eight steps after.
  for (auto& lane : lanes) lane = state = TScrambleRandom::Step(state);
  std::size_t at = 0;
  for (; at + Lanes <= body.size(); at += Lanes) {
    for (std::size_t k = 0; k < Lanes; ++k) {
      body[at + k] ^= TScrambleRandom::DrawOf(lanes[k]);
      lanes[k] = lanes[k] * Jump.Multiplier + Jump.Increment;
    }
  }
  for (std::size_t k = 0; at + k < body.size(); ++k) body[at + k] ^= TScrambleRandom::DrawOf(lanes[k]);
}

// Every body of levels 1 and 2 starts with the same draws of the first seed, and day files are
// shorter than this: those draws are worked out once.
constexpr std::size_t KnownDraws = std::size_t{64} << 10;

// XORing zero bytes leaves the draws themselves. This must call XorDraws: XorRandom with this seed
// would come back here while the static is still being set up. C++ lets one thread initialise it
// while others wait.
const TBytes& FirstSeedDraws() {
  static const auto draws = [] {
    TBytes known(KnownDraws);
    XorDraws(known, TCompressor::LevelSeed1);
    return known;
  }();
  return draws;
}

void XorRandom(TBody body, std::uint32_t seed) {
  if (seed != TCompressor::LevelSeed1) {
    XorDraws(body, seed);
    return;
  }
  const std::span<const std::uint8_t> known(FirstSeedDraws());
  const std::size_t count = std::min(body.size(), known.size());
  // Through local views, so the compiler need not fear a byte written changing the table's place.
  std::transform(body.begin(), body.begin() + count, known.begin(), body.begin(), std::bit_xor<>());
  if (count == body.size()) return;
  constexpr TScrambleJump PastKnown = JumpOf(KnownDraws);
  // The state after 65536 steps serves as the seed; XorDraws steps once more before drawing, so
  // byte 65536 gets draw 65536, counted from 0.
  XorDraws(body.subspan(count), TCompressor::LevelSeed1 * PastKnown.Multiplier + PastKnown.Increment);
}

// Two XORs can be undone in either order, so packing and unpacking share this.
void XorRandomAndBlock(TBody body) {
  XorRandom(body, TCompressor::LevelSeed1);
  XorBlock(body, Block(TCompressor::LevelSeed2));
}

// Pairs 0/1, 2/3, ... while the first index is below size - 2: the last full pair of an
// even-sized body stays in place. Its own inverse.
void SwapPairs(TBody body) {
  // Adding to i instead of subtracting from the size keeps empty and one-byte bodies from wrapping
  // around. Six bytes a b c d e f become b a d c e f.
  for (std::size_t i = 0; i + 2 < body.size(); i += 2) std::swap(body[i], body[i + 1]);
}

// body[0], body[half], body[1], body[half + 1], ..., then an odd last byte.
void Interleave(TBytes& body) {
  const std::size_t half = body.size() / 2;
  TBytes out(body.size());
  for (std::size_t k = 0; k < half; ++k) {
    out[2 * k] = body[k];
    out[2 * k + 1] = body[half + k];
  }
  if (body.size() % 2) out.back() = body.back();
  body = std::move(out);
}

// Reads from a copy, since writes to the second half would hit bytes still to be read. An odd last
// byte is in place already: a c b d e goes back to a b c d e.
void Deinterleave(TBody body) {
  const std::size_t half = body.size() / 2;
  const TBytes in(body.begin(), body.end());
  for (std::size_t k = 0; k < half; ++k) {
    body[k] = in[2 * k];
    body[half + k] = in[2 * k + 1];
  }
}

// Returns the level that ends up in the header.
std::uint8_t Scramble(TBytes& body, std::uint8_t level) {
  if (level == 1) {
    XorRandom(body, TCompressor::LevelSeed1);
  } else if (level == 2) {
    XorRandomAndBlock(body);
  } else if (level == 3) {
    XorBlock(body, Block(TCompressor::LevelSeed3));
    SwapPairs(body);
  } else if (IsRandomLevel(level)) {
    std::random_device entropy;
    // The caller's level merely asks for this range. The one drawn here seeds the block, so the
    // header must carry it instead.
    level = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(10, 199)(entropy));
    XorBlock(body, Block(level));
    Interleave(body);
  }
  return level;
}

// Steps are undone last first, so level 3 swaps before its XOR here. Levels 0, 4 to 9 and 200
// upwards leave the body alone, as in Scramble.
void Unscramble(TBody body, std::uint8_t level) {
  if (level == 1) {
    XorRandom(body, TCompressor::LevelSeed1);
  } else if (level == 2) {
    XorRandomAndBlock(body);
  } else if (level == 3) {
    SwapPairs(body);
    XorBlock(body, Block(TCompressor::LevelSeed3));
  } else if (IsRandomLevel(level)) {
    Deinterleave(body);
    XorBlock(body, Block(level));
  }
}

// The password repeats over the body and must have at least one byte, which both callers check.
void Mask(TBody body, const std::string& password) {
  std::size_t k = 0;
  for (auto& b : body) {
    b ^= static_cast<std::uint8_t>(password[k]);
    k = k + 1 == password.size() ? 0 : k + 1;
  }
}

// Column interleave of the older form: the stored bytes fill positions 0, step, 2 step, ...,
// then 1, 1 + step, ..., up to column step - 1.
TBytes Uncolumn(const TBytes& body, std::size_t step) {
  // With 5 bytes and step 2 the stored bytes go to positions 0, 2, 4, 1, 3. A step of 1, or of at
  // least the body's size, changes nothing; a step of 0 would place no byte, so the caller refuses
  // it.
  TBytes out(body.size());
  std::size_t next = 0;
  for (std::size_t column = 0; column < step && column < body.size(); ++column)
    for (std::size_t p = column; p < body.size(); p += step) out[p] = body[next++];
  return out;
}

}  // namespace

void TCompressor::FillScrambleBlock(TScrambleBlock& block, std::uint32_t seed) {
  block.fill(0);
  TScrambleRandom random(seed);
  for (std::size_t i = block.size(); i-- > 0;) block[i] = random.Next();
}

std::function<void(double)> TCompressor::ProgressFeed() {
  // The function holds this object's address, so it must not outlive the object. A ratio of 0.5
  // reports 50.
  return [this](double ratio) {
    if (OnProgress) OnProgress(*this, static_cast<int>(std::lround(ratio * 100)));
  };
}

void TCompressor::PackStreamEx(TBytes& stream, std::uint8_t mode, const TCodePageBytes& password,
                               std::uint8_t level) {
  bool compress = mode == ModeCompressedScrambled || mode == ModeCompressed;
  std::uint8_t used = mode == ModeCompressedScrambled || mode == ModeScrambled ? 1 : 0;
  // The size test comes before compression sets level 1: mode 4 with 99 bytes ends up plain at
  // level 0, with 100 bytes compressed at level 1. A caller's level has the last word.
  if (stream.size() < MinimumToCompress) compress = false;
  if (compress) used = 1;
  if (level > 0) used = level;

  TBytes body;
  if (compress) {
    TLzrw lzrw;
    lzrw.OnRatio = ProgressFeed();
    lzrw.Compress(stream, body);
  } else {
    body = std::move(stream);
  }
  // The header is built after this because a random level is settled here. The mask goes on last,
  // so the unpacker must take it off first.
  if (!body.empty()) used = Scramble(body, used);
  if (!password.empty()) Mask(body, password.Bytes());

  const std::array<std::uint8_t, HeaderSize + PasswordBlockSize> header = {
      CurrentMagic[0], CurrentMagic[1], CurrentMagic[2], CurrentMagic[3],
      static_cast<std::uint8_t>(compress ? 1 : 0), used, static_cast<std::uint8_t>(password.empty() ? 0 : 1),
      1, 0, 0, 0, 0, 0};  // the password block, written only with a password
  TBytes packed(header.begin(), header.begin() + (password.empty() ? HeaderSize : header.size()));
  packed.insert(packed.end(), body.begin(), body.end());
  stream = std::move(packed);
  if (OnDone) OnDone(*this);
}

void TCompressor::PackStream(TBytes& stream, std::uint8_t mode) { PackStreamEx(stream, mode, {}, 0); }

void TCompressor::PackStreamLevel(TBytes& stream, std::uint8_t mode, std::uint8_t level) {
  PackStreamEx(stream, mode, {}, level);
}

std::uint8_t TCompressor::UnpackStreamEx(TBytes& stream, std::uint8_t& level, const TCodePageBytes& password) {
  TBytes spare;
  return UnpackStreamEx(stream, level, password, spare);
}

std::uint8_t TCompressor::UnpackStreamEx(TBytes& stream, std::uint8_t& level, const TCodePageBytes& password,
                                         TBytes& spare) {
  level = 0;
  if (StartsWith(stream, LegacyMagic)) {
    UnpackLegacyStream(stream);
    return ModeScrambled;
  }
  if (!StartsWith(stream, CurrentMagic)) return ResultUnknownMagic;
  if (stream.size() < HeaderSize) throw EReadError();
  const std::uint8_t compressed = stream[4];
  const std::uint8_t stored = stream[5];
  const std::uint8_t passwordFlag = stream[6];
  std::size_t bodyStart = HeaderSize;
  bool masked = false;
  if (passwordFlag == 1) {
    if (stream.size() < HeaderSize + PasswordBlockSize) throw EReadError();
    masked = stream[HeaderSize] == 1;
    bodyStart += PasswordBlockSize;
  }
  level = stored;
  std::uint8_t result = stored > 0 ? ModeScrambled : ModePlain;

  // The body is undone where it lies; the content goes into the spare buffer's room.
  const TBody body = TBody(stream).subspan(bodyStart);
  if (masked && !password.empty()) Mask(body, password.Bytes());
  Unscramble(body, stored);
  if (compressed != 0 && passwordFlag <= 1) {
    result = stored == 0 ? ModeCompressed : ModeCompressedScrambled;
    // From here the packed bytes lie in spare, so the view is taken anew there. When the engine
    // raises, stream holds what spare brought along, not the input.
    std::swap(stream, spare);
    TLzrw lzrw;
    lzrw.OnRatio = ProgressFeed();
    const TBody packed = TBody(spare).subspan(bodyStart);
    // The spare's old bytes are written over, not cleared first: only room it lacks is added.
    const std::size_t room = lzrw.DecompressRoom(packed);
    // The engine writes into existing elements, so the size must reach room first; the next resize
    // cuts back to the bytes decoded.
    if (stream.size() < room) stream.resize(room);
    stream.resize(lzrw.Decompress(packed, std::span(stream).first(room)));
  } else {
    stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(bodyStart));
  }
  if (OnDone) OnDone(*this);
  return result;
}

bool TCompressor::IsPasswordMasked(const TBytes& stream) {
  return StartsWith(stream, CurrentMagic) && stream.size() > HeaderSize && stream[6] == 1 && stream[HeaderSize] == 1;
}

std::uint8_t TCompressor::UnpackStream(TBytes& stream) {
  std::uint8_t level = 0;
  return UnpackStreamEx(stream, level, {});
}

std::uint8_t TCompressor::UnpackStreamLevel(TBytes& stream, std::uint8_t& level) {
  return UnpackStreamEx(stream, level, {});
}

std::uint8_t TCompressor::UnpackStreamLevel(TBytes& stream, std::uint8_t& level, TBytes& spare) {
  return UnpackStreamEx(stream, level, {}, spare);
}

bool TCompressor::UnpackLegacyStream(TBytes& stream) {
  // Cleared first, so after a false result an empty Errors means the stream was refused before its
  // HZL body was reached.
  Errors.clear();
  if (!StartsWith(stream, LegacyMagic) && !StartsWith(stream, CurrentMagic)) return false;
  const std::size_t size = stream.size();
  if (size < LegacyMagic.size() + LegacyShortTrailer) return false;
  const std::size_t trailerLength = LittleEndian(stream, size - 2, 2);
  // For 100 bytes and a length of 25 the trailer starts at 75 and the body is bytes 4 to 74. The
  // upper bound keeps the trailer out of the magic.
  if (trailerLength < LegacyShortTrailer || trailerLength > size - LegacyMagic.size()) return false;
  const std::size_t trailer = size - trailerLength;
  const bool compressed = stream[trailer] != 0;
  const std::uint32_t seed = LittleEndian(stream, trailer + 1, 4);
  const std::size_t step = LittleEndian(stream, trailer + 5, 2);
  if (step == 0) return false;
  std::array<std::uint8_t, 16> key{};
  if (trailerLength == LegacyKeyedTrailer)
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(trailer + 7), key.size(), key.begin());

  TBytes body(stream.begin() + static_cast<std::ptrdiff_t>(LegacyMagic.size()),
              stream.begin() + static_cast<std::ptrdiff_t>(trailer));
  if (std::any_of(key.begin(), key.end(), [](std::uint8_t b) { return b != 0; })) {
    TBlowfish cipher;
    if (cipher.BlowfishSetKey16(key)) cipher.BlowfishDecryptBuffer(body);
  }
  // From here stream no longer holds the input: a failed decompression leaves the unscrambled,
  // still compressed bytes in it.
  stream = Uncolumn(body, step);
  XorRandom(stream, seed);
  if (!compressed) return true;

  TLzrw lzrw;
  lzrw.OnRatio = ProgressFeed();
  TBytes plain;
  try {
    lzrw.Decompress(stream, plain);
  } catch (const ELzrw1Exception&) {
    Errors.insert(Errors.end(), lzrw.Messages().begin(), lzrw.Messages().end());
    return false;
  }
  stream = std::move(plain);
  return true;
}

void LzrwCompressString(const std::string& source, std::string& dest) {
  // The input is copied and packed before dest is written, so source and dest may be the same
  // string.
  const TCompressor::TBytes input(source.begin(), source.end());
  TCompressor::TBytes output;
  TLzrw().Compress(input, output);
  dest.assign(output.begin(), output.end());
}

}  // namespace qv
