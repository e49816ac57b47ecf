/*
 * Turns UTF-8 text into code page bytes, testing it character by character first so that
 * conversion starts only when the whole text fits.
 */
#include "platform/core/code_page_bytes.h"

#include "platform/core/stored_text.h"
#include "platform/core/text.h"

namespace qv {

TCodePageBytes TCodePageBytes::FromText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8ByteOffset(text.substr(i), 1);
    const std::string_view character = text.substr(i, length);
    if (!CodePageHolds(character)) {
      // An invalid byte is described in words, as quoting it would put broken UTF-8 into the
      // message.
      const std::string shown = IsValidUtf8(character) ? "\"" + std::string(character) + "\""
                                                       : "a byte that is not UTF-8";
      throw ECodePageError(shown + " is not in the Windows code page");
    }
    i += length;
  }
  return TCodePageBytes(Utf8ToWin1252(text));
}

}  // namespace qv
