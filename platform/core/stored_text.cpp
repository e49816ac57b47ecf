/*
 * Converts a text to its stored bytes and back, with the leading mark deciding between the two
 * forms.
 */
#include "platform/core/stored_text.h"

#include "platform/core/text.h"

namespace qv {
namespace {

constexpr std::string_view ExactMark = "\xEF\xBB\xBF";

}  // namespace

bool CodePageHolds(std::string_view text) {
  return IsValidUtf8(text) && Win1252ToUtf8(Utf8ToWin1252(text)) == text;
}

std::string ToStoredText(std::string_view text) {
  if (CodePageHolds(text)) {
    std::string bytes = Utf8ToWin1252(text);
    // Code-page bytes that begin with the mark would be read back as the exact form, so such a
    // text is stored exactly.
    if (!std::string_view(bytes).starts_with(ExactMark)) return bytes;
  }
  std::string exact(ExactMark);
  exact += text;
  return exact;
}

std::string FromStoredText(std::string_view stored) {
  if (stored.starts_with(ExactMark)) return std::string(stored.substr(ExactMark.size()));
  return Win1252ToUtf8(stored);
}

}  // namespace qv
