#pragma once
// The program's one compression algorithm: the published LZHUF (LZSS over a 4096-byte ring with
// adaptive Huffman coding), bit for bit, and the HZL stream that frames it:
//   "!HZL" (21 48 5A 4C), the original size as unsigned 32-bit little-endian, the LZHUF bits.
// Streams written by the data servers decode here and ours decode there, so nothing in the bit
// stream may differ from the published encoder and decoder.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

// Every failure of the HZL driver; the message is one of its fixed English texts.
class ELzrw1Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The LZHUF engine, working between memory buffers. Its ring buffer, trees and Huffman tables
// live only for one run, so one engine may be used again and separate engines never share
// anything.
class TLZH {
public:
  // The block rhythm in which a run reports its progress.
  static constexpr std::size_t BlockSize = 32768;
  // Fired before the run takes input byte k x BlockSize (k >= 0, as Input) and before it writes
  // output byte k x BlockSize (k >= 1, not Input).
  using TBlockEvent = std::function<void(bool Input)>;

  // A decoder reads zero bits past the end of its input, but no more than this many bytes' worth,
  // so a damaged stream that claims gigabytes cannot make it run on.
  static constexpr std::uint32_t MaxMissingInput = 4096;

  struct TDecodeResult {
    std::uint32_t Written = 0;  // below the size asked only when the input ran dry
    bool Padded = false;        // bits past the end of the input were read as zeros
  };

  // Appends the bits of all of input to output (nothing at all for an empty input).
  void Encode(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
              const TBlockEvent& onBlock = {});
  // The same into a buffer of the caller's of at least EncodeRoom(input.size()) bytes, which
  // need not be cleared first; returns the bytes written.
  std::size_t Encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                     const TBlockEvent& onBlock = {});
  // The most bytes the bits of an input of inputSize bytes take.
  static std::size_t EncodeRoom(std::size_t inputSize);
  // Decodes into all of output; a match never runs beyond it. A well-formed stream never pads:
  // its encoder wrote every bit the decoder reads.
  TDecodeResult Decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                       const TBlockEvent& onBlock = {});
};

// Runs the engine between memory buffers and frames its bits as an HZL stream.
class TLzrw {
public:
  // The I/O block of the driver: the ratio is updated whenever a block of input is taken or a
  // block of output is handed on, and once at the end of a run.
  static constexpr std::size_t BlockSize = TLZH::BlockSize;

  // Fired with every update of Ratio.
  std::function<void(double ratio)> OnRatio;

  // Bytes out / bytes in of the last run, the 8 header bytes included.
  double Ratio() const { return ratio_; }
  // The error texts of the last run.
  const std::vector<std::string>& Messages() const { return messages_; }

  // Appends the HZL stream of all of input to output and returns the bytes appended (header
  // included). An empty input raises ELzrw1Exception.
  std::size_t Compress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output);
  // The same for a buffer of the caller's, which need not be cleared first: output holds at
  // least CompressRoom(input.size()) bytes. The bytes behind the ones returned are left as
  // they were.
  std::size_t Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);
  // The most bytes the HZL stream of an input of inputSize bytes takes.
  static std::size_t CompressRoom(std::size_t inputSize);
  // Reads the HZL stream at the start of input and appends the original bytes to output.
  // Every failure raises ELzrw1Exception, a stream cut short too (it would decode to the full
  // size, its end made up from zero bits).
  void Decompress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output);
  // The same for a buffer of the caller's, which need not be cleared first: output holds at
  // least DecompressRoom(input) bytes; returns the original size, all of it written.
  std::size_t Decompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);
  // The bytes that decompressing the HZL stream at the start of input writes at most: its
  // original size, or less where its bits cannot hold that much. Raises ELzrw1Exception for a
  // damaged header.
  std::size_t DecompressRoom(std::span<const std::uint8_t> input);

private:
  class TRatio;
  struct THeader {
    std::uint32_t size;  // the original size
    std::size_t room;    // DecompressRoom
  };
  [[noreturn]] void Fail(const std::string& text);
  using THzlHeader = std::array<std::uint8_t, 8>;
  // The header of input's stream; raises ELzrw1Exception for an input it cannot frame.
  THzlHeader CompressHeader(std::span<const std::uint8_t> input);
  THeader ReadHeader(std::span<const std::uint8_t> input);
  // Decodes the bits behind the header into all of output; the decoded bytes are written.
  TLZH::TDecodeResult DecodeBits(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);
  void CheckDecoded(const TLZH::TDecodeResult& result, const THeader& header);

  TLZH engine_;
  double ratio_ = 0;
  std::vector<std::string> messages_;
};

}  // namespace qv
