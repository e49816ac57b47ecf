#include "platform/core/text.h"

#include <array>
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
char32_t CodePointOf(std::uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? HighControlRange[byte - 0x80] : byte; }

// Enough for the code page's repertoire, which lies below U+10000.
std::size_t EncodedLength(char32_t codePoint) { return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3; }

// Writes the code point at to and returns the end of what it wrote.
char* PutUtf8(char* to, char32_t codePoint) {
  if (codePoint < 0x80) {
    *to++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *to++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *to++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *to++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *to++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *to++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return to;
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
  for (std::uint64_t word; ascii + 8 <= bytes.size(); ascii += 8) {
    std::memcpy(&word, bytes.data() + ascii, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (ascii < bytes.size() && static_cast<std::uint8_t>(bytes[ascii]) < 0x80) ++ascii;
  if (ascii == bytes.size()) return std::string(bytes);
  // Made at its exact size before the rest is converted: the texts are kept for as long as the
  // data is loaded, and room that grew for a few accents would stay with them (a reserve beyond
  // the short-text buffer takes twice that buffer at least).
  const std::string_view rest = bytes.substr(ascii);
  std::size_t length = bytes.size();
  for (const char c : rest) length += EncodedLength(CodePointOf(static_cast<std::uint8_t>(c))) - 1;
  std::string out(length, '\0');
  char* to = out.data();
  std::memcpy(to, bytes.data(), ascii);
  to += ascii;
  for (const char c : rest) to = PutUtf8(to, CodePointOf(static_cast<std::uint8_t>(c)));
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
