#pragma once
// The container of the program's data files.
//
// Current form (written and read), numbers little-endian:
//   0  4  magic "\xB0QVr" (B0 51 56 72)
//   4  1  compressed flag: 1 = the body is an HZL stream (foundation/lzh.h)
//   5  1  scramble level: 0 none, 1, 2, 3 or 10..199
//   6  1  password flag: 1 = a 6-byte password block (1, 0, 0, 0, 0, 0) follows
//   7 or 13: the body, compressed first, then scrambled, then masked with the password.
// Older form (read only): magic "QVR=" (or the current one), the body, then a trailer of the
// compressed flag, the generator seed (u32), the interleave step (u16), an optional 16-byte
// Blowfish key and the trailer length (u16, 9 or 25, counting itself) as the last two bytes.
//
// Every call owns its engine, buffers and generator state, so threads may pack and unpack at
// the same time with their own TCompressor objects.
#include "platform/core/code_page_bytes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base/memory_stream.h"

namespace qv {

// A bad container (raised by the readers of the files inside it).
class ECompressionException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The scramble generator R, part of the file format, never to be changed: the classic 32-bit
// linear congruential generator state := state * 134775813 + 1 (mod 2^32), each draw
// (state * 255) >> 32 taken after the step, so a value 0..254.
class TScrambleRandom {
public:
  static constexpr std::uint32_t Multiplier = 134775813u;
  static constexpr std::uint32_t Increment = 1u;

  explicit TScrambleRandom(std::uint32_t seed) : state_(seed) {}
  std::uint8_t Next() {
    state_ = Step(state_);
    return DrawOf(state_);
  }
  // The state after state.
  static constexpr std::uint32_t Step(std::uint32_t state) { return state * Multiplier + Increment; }
  // The draw that a state gives.
  static std::uint8_t DrawOf(std::uint32_t state) {
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(state) * 255u) >> 32);
  }

private:
  std::uint32_t state_;
};

class TCompressor {
public:
  using TBytes = std::vector<std::uint8_t>;
  using TScrambleBlock = std::array<std::uint8_t, 65>;

  // Pack modes; the unpackers' results 1..4 use the same numbers.
  static constexpr std::uint8_t ModePlain = 1;  // 0 means the same
  static constexpr std::uint8_t ModeCompressedScrambled = 2;
  static constexpr std::uint8_t ModeScrambled = 3;  // also the result for the older form
  static constexpr std::uint8_t ModeCompressed = 4;
  // Results of the unpackers beyond the modes.
  static constexpr std::uint8_t ResultNoStream = 0;      // no C++ counterpart: a stream is always given
  static constexpr std::uint8_t ResultUnknownMagic = 5;  // the stream is left as it was
  static constexpr std::uint8_t ResultDecompressionFailed = 6;  // the current form raises instead

  // Fixed seeds of the scramble levels, part of the file format, never to be changed:
  // the first feeds R for levels 1 and 2, the second the block of level 2, the third the
  // block of level 3. Levels 10..199 seed the block with the level itself.
  static constexpr std::uint32_t LevelSeed1 = 0x5176C3A9;
  static constexpr std::uint32_t LevelSeed2 = 0x2E8B14F7;
  static constexpr std::uint32_t LevelSeed3 = 0x9D03E65B;

  // Fired while the HZL engine works, with round(bytes out / bytes in x 100) so far.
  std::function<void(TCompressor& sender, int percent)> OnProgress;
  // Fired at the end of every pack and of every unpack of the current form.
  std::function<void(TCompressor& sender)> OnDone;
  // The engine's texts when a decompression of the older form failed.
  std::vector<std::string> Errors;

  // Wraps stream into the current form. Mode 0/1 plain, 2 compressed and scrambled,
  // 3 scrambled, 4 compressed; fewer than 100 bytes are never compressed, compression always
  // brings level 1, and a level above 0 replaces the mode's level (10..199: a random one of
  // that range is used). A password masks the body.
  void PackStreamEx(TBytes& stream, std::uint8_t mode, const TCodePageBytes& password, std::uint8_t level);
  void PackStream(TBytes& stream, std::uint8_t mode);
  void PackStreamLevel(TBytes& stream, std::uint8_t mode, std::uint8_t level);

  // Replaces stream by its content and returns the form it had (1..4, 3 for the older form,
  // 5 for unknown data); level receives the header's scramble level. A damaged compressed body
  // raises ELzrw1Exception, a header cut short EReadError.
  std::uint8_t UnpackStreamEx(TBytes& stream, std::uint8_t& level, const TCodePageBytes& password);
  std::uint8_t UnpackStream(TBytes& stream);
  std::uint8_t UnpackStreamLevel(TBytes& stream, std::uint8_t& level);
  // The same, a compressed content written into spare's room, which then changes places with
  // stream: a caller unpacking file after file keeps both buffers and allocates no more.
  std::uint8_t UnpackStreamEx(TBytes& stream, std::uint8_t& level, const TCodePageBytes& password, TBytes& spare);
  std::uint8_t UnpackStreamLevel(TBytes& stream, std::uint8_t& level, TBytes& spare);

  // Whether stream is of the current form with its body masked by a password (flag and block
  // say so), which UnpackStreamEx can undo only when it is given the password.
  static bool IsPasswordMasked(const TBytes& stream);

  // Decodes the older form in place; false for a stream that is not one (left as it was) or
  // whose HZL body fails (the engine's texts in Errors).
  bool UnpackLegacyStream(TBytes& stream);

  // The 65-byte key block: R seeded with seed, one draw per byte from index 64 down to 0.
  static void FillScrambleBlock(TScrambleBlock& block, std::uint32_t seed);

private:
  std::function<void(double)> ProgressFeed();
};

// dest := the HZL stream of source's bytes, without container header. An empty source raises
// ELzrw1Exception.
void LzrwCompressString(const std::string& source, std::string& dest);

}  // namespace qv
