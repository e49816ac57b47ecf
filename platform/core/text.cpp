#include "platform/core/text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qv {
namespace {

// Code points of the bytes 0x80 to 0x9F; the unassigned ones keep their own number.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One character; a byte that begins no well-formed sequence is a character of its own.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

constexpr Decoded Invalid = {0, 1, false};

Decoded DecodeAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t codePoint;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return Invalid;
  }
  if (text.size() - pos < length) return Invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return Invalid;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return Invalid;
  return {codePoint, length, true};
}

// The code point of a code-page byte.
constexpr char32_t CodePointOf(std::uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? HighControlRange[byte - 0x80] : byte; }

// Enough for the code page's repertoire, which lies below U+10000.
constexpr std::size_t EncodedLength(char32_t codePoint) { return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3; }

constexpr std::uint64_t HighBits = 0x8080808080808080u;

// The eight bytes of text from at, the first in the lowest byte.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// The UTF-8 of each code-page byte: its length, and its bytes from the lowest, so that a
// little-endian store of the word writes them in order.
static_assert(std::endian::native == std::endian::little);
struct TUtf8OfByte {
  std::array<std::uint8_t, 256> length{};
  std::array<std::uint32_t, 256> bytes{};
};

constexpr TUtf8OfByte MakeUtf8OfByte() {
  TUtf8OfByte table;
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t codePoint = CodePointOf(static_cast<std::uint8_t>(byte));
    const std::size_t length = EncodedLength(codePoint);
    table.length[byte] = static_cast<std::uint8_t>(length);
    if (length == 1) {
      table.bytes[byte] = codePoint;
    } else if (length == 2) {
      table.bytes[byte] = (0xC0 | (codePoint >> 6)) | (0x80 | (codePoint & 0x3F)) << 8;
    } else {
      table.bytes[byte] =
          (0xE0 | (codePoint >> 12)) | (0x80 | ((codePoint >> 6) & 0x3F)) << 8 | (0x80 | (codePoint & 0x3F)) << 16;
    }
  }
  return table;
}

constexpr TUtf8OfByte Utf8OfByte = MakeUtf8OfByte();

// The bytes that UTF-8 adds to code-page bytes, counted one by one.
std::size_t ExtraUtf8Bytes(std::string_view bytes) {
  std::size_t extra = 0;
  for (const char c : bytes) extra += Utf8OfByte.length[static_cast<std::uint8_t>(c)] - 1u;
  return extra;
}

// The UTF-8 size of code-page text. Above 0x7F a byte takes two bytes, and three in 0x80 to
// 0x9F, but for the five the code page leaves unassigned; words without such bytes are
// counted whole.
std::size_t Utf8SizeOf(std::string_view bytes) {
  std::size_t size = bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    const std::uint64_t word = WordAt(bytes, at);
    const std::uint64_t high = word & HighBits;
    // Bit 7 set with bits 6 and 5 clear: 0x80 to 0x9F.
    const std::uint64_t control = high & ~(word << 1) & ~(word << 2);
    if (control != 0) {
      size += ExtraUtf8Bytes(bytes.substr(at, 8));
    } else {
      // One for each high bit: their sum, in the top byte of the product.
      size += static_cast<std::size_t>(((high >> 7) * 0x0101010101010101u) >> 56);
    }
  }
  return size + ExtraUtf8Bytes(bytes.substr(at));
}

char ToWin1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<char>(codePoint);
  }
  for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
    if (HighControlRange[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Win1252ToUtf8(std::string_view bytes) {
  // Most stored texts are plain ASCII, which is the same in both: the text is taken whole up to
  // its first byte above 0x7F, looked for eight bytes at a time.
  std::size_t ascii = 0;
  while (ascii + 8 <= bytes.size() && (WordAt(bytes, ascii) & HighBits) == 0) ascii += 8;
  while (ascii < bytes.size() && static_cast<std::uint8_t>(bytes[ascii]) < 0x80) ++ascii;
  if (ascii == bytes.size()) return std::string(bytes);
  // Made at its exact size before the rest is converted: the texts are kept for as long as the
  // data is loaded, and room that grew for a few accents would stay with them (a reserve beyond
  // the short-text buffer takes twice that buffer at least).
  const std::string_view rest = bytes.substr(ascii);
  std::string out(ascii + Utf8SizeOf(rest), '\0');
  std::memcpy(out.data(), bytes.data(), ascii);
  char* to = out.data() + ascii;
  std::size_t at = 0;
  // The ASCII between the characters eight bytes at a time, and each character's bytes as one
  // word from the table; while eleven bytes remain, each word stored lies within the text, as
  // every byte becomes one byte or more.
  while (at + 11 <= rest.size()) {
    const std::uint64_t word = WordAt(rest, at);
    std::memcpy(to, &word, 8);
    const std::uint64_t high = word & HighBits;
    if (high == 0) {
      at += 8;
      to += 8;
      continue;
    }
    const auto before = static_cast<std::size_t>(std::countr_zero(high) / 8);
    at += before;
    to += before;
    const auto byte = static_cast<std::uint8_t>(rest[at++]);
    std::memcpy(to, &Utf8OfByte.bytes[byte], 4);
    to += Utf8OfByte.length[byte];
  }
  for (; at < rest.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(rest[at]);
    std::memcpy(to, &Utf8OfByte.bytes[byte], Utf8OfByte.length[byte]);
    to += Utf8OfByte.length[byte];
  }
  return out;
}

std::string Utf8ToWin1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = DecodeAt(text, pos);
    out += d.valid ? ToWin1252(d.codePoint) : '?';
    pos += d.length;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = DecodeAt(text, pos);
    if (!d.valid) return false;
    pos += d.length;
  }
  return true;
}

std::size_t Utf8ByteOffset(std::string_view text, std::size_t characters) {
  std::size_t pos = 0;
  for (; characters > 0 && pos < text.size(); --characters) {
    pos += DecodeAt(text, pos).length;
  }
  return pos;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    pos += DecodeAt(text, pos).length;
  }
  return count;
}

std::string Utf8Left(std::string_view text, std::size_t characters) {
  return std::string(text.substr(0, Utf8ByteOffset(text, characters)));
}

}  // namespace qv

namespace qv {

std::string LowerCaseAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerCaseAscii(a) == LowerCaseAscii(b);
}

}  // namespace qv
