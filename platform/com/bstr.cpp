/*
 * Allocates length-prefixed UTF-16 strings and converts between UTF-16 and UTF-8. The allocating
 * functions all end in AllocateBytes, which returns a pointer just past a hidden length;
 * SysStringByteLen reads that length and SysFreeString steps back over it. A BSTR must therefore
 * be released with SysFreeString, not with free. The converters go through single code points and
 * report no errors: broken sequences they detect become U+FFFD.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

namespace qv {
namespace {

constexpr std::size_t PrefixBytes = sizeof(std::uint32_t);

// The block is a four-byte length, the bytes, then three zeros: 4 bytes of text take 11, with the
// result at offset 4. Null `bytes` leaves the text part unset for the caller to fill. With 3 bytes
// of text the terminating unit lies at bytes 4 and 5, which is why a third zero is needed.
BSTR AllocateBytes(const void* bytes, UINT length) {
  // Two zero bytes end every text, also one of an odd number of bytes.
  auto* block = static_cast<char*>(std::malloc(PrefixBytes + length + sizeof(OLECHAR) + 1));
  if (block == nullptr) return nullptr;
  const std::uint32_t prefix = length;
  std::memcpy(block, &prefix, PrefixBytes);
  char* text = block + PrefixBytes;
  if (bytes != nullptr) std::memcpy(text, bytes, length);
  std::memset(text + length, 0, sizeof(OLECHAR) + 1);
  return reinterpret_cast<BSTR>(text);
}

std::size_t Length(LPCOLESTR text) {
  std::size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

// U+20AC, for example, takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t Replacement = 0xFFFD;

// The code point at text[pos], advancing pos past its bytes.
char32_t NextUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0) return Replacement;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. C3 BC gives 3, then 3 << 6 | 0x3C = 0xFC.
  char32_t c = lead & (0x3F >> extra);
  const std::size_t start = pos;
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks the sequence is not consumed, so it is read next as a character of its
    // own: E2 82 41 gives U+FFFD and "A".
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
      return Replacement;
    }
    c = c << 6 | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, values past Unicode's end and surrogates. Going back to just after the
  // lead makes each following byte count anew, so E0 80 80 gives three U+FFFD.
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    pos = start;
    return Replacement;
  }
  return c;
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
  return text == nullptr ? nullptr : SysAllocStringLen(text, static_cast<UINT>(Length(text)));
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  return AllocateBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return AllocateBytes(bytes, length); }

// Takes only pointers that the allocating functions here returned, or null.
void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(reinterpret_cast<char*>(text) - PrefixBytes);
}

UINT SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  std::uint32_t prefix = 0;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - PrefixBytes, PrefixBytes);
  return prefix;
}

// Rounds down for an odd byte count: 5 bytes are 2 units.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = NextUtf8(text, pos);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: 0x3D above and 0x200 below, hence D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high surrogate directly followed by a low one is joined, and ++i then consumes the
    // second unit. A lone one becomes U+FFFD.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = Replacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

BSTR SysAllocStringUtf8(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The length comes from the prefix, so embedded zeros are kept. The view owns nothing and ends
// with the BSTR.
std::u16string_view BstrView(BSTR text) {
  return text == nullptr ? std::u16string_view() : std::u16string_view(text, SysStringLen(text));
}

std::string BstrToUtf8(BSTR text) { return Utf16ToUtf8(BstrView(text)); }

}  // namespace qv
