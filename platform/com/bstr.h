#pragma once
// Texts as the object layer passes them: a BSTR points at UTF-16 characters ending in a zero
// character, with the text's length in bytes (without the terminator) as a 32-bit number just
// before them. A null BSTR is the empty text. The block is plain heap memory, so a BSTR made in
// one module may be freed in another.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"

namespace qv {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

BSTR SysAllocString(LPCOLESTR text);
// `length` characters of `text` (uninitialised when `text` is null).
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
// `length` bytes; a byte string takes half as many characters, rounded up.
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// UTF-8 and UTF-16; a broken sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
BSTR SysAllocStringUtf8(std::string_view text);
std::string BstrToUtf8(BSTR text);
std::u16string_view BstrView(BSTR text);

// One BSTR owned.
class TBStr {
public:
  TBStr() = default;
  explicit TBStr(std::string_view utf8) : text_(SysAllocStringUtf8(utf8)) {}
  TBStr(const TBStr& other) : text_(other.Copy()) {}
  TBStr(TBStr&& other) noexcept : text_(other.Detach()) {}
  TBStr& operator=(TBStr other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~TBStr() { SysFreeString(text_); }

  static TBStr Attach(BSTR text) {
    TBStr owned;
    owned.text_ = text;
    return owned;
  }
  BSTR Detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
  }
  BSTR Copy() const { return text_ ? SysAllocStringLen(text_, SysStringLen(text_)) : nullptr; }
  BSTR Get() const { return text_; }
  // Frees what is held and gives the slot to a call that hands out a BSTR.
  BSTR* Put() {
    SysFreeString(Detach());
    return &text_;
  }
  std::string Utf8() const { return BstrToUtf8(text_); }

private:
  BSTR text_ = nullptr;
};

}  // namespace qv
