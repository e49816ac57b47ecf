/*
 * Shortens a text to a given width by dropping whole UTF-8 characters from its end and measuring
 * again after each one.
 */
#include "ui/channellist/fit_text.h"

namespace qv {
namespace {

// Removes the last UTF-8 character.
void DropLastCharacter(std::string& text) {
  // The text must not be empty. Continuation bytes (10xxxxxx) are skipped back to the lead byte,
  // so a two-byte character goes as a whole.
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
}

}  // namespace

std::string FitText(TCanvas& canvas, const std::string& text, int room, int maxWidth) {
  const int width = canvas.TextWidth(text);
  if (width <= room && width <= maxWidth) return text;
  std::string shortened = text;
  while (!shortened.empty() &&
         (canvas.TextWidth(shortened + "...") > room || canvas.TextWidth(shortened) > maxWidth))
    DropLastCharacter(shortened);
  // If nothing fits, the result is "..." alone, even when that is wider than the room.
  return shortened + "...";
}

}  // namespace qv
