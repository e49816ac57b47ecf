/*
 * Converts postal codes to and from field text with plain digit arithmetic, without any state.
 */
#include "options/location/postal_code_text.h"

#include <algorithm>
#include <cstdio>

namespace qv {

std::string PostalCodeText(std::int32_t Code, const std::string& Mask) {
  // Without a ";" find returns npos, and min falls back to the whole mask's length.
  const int digits = static_cast<int>(std::min(Mask.find(';'), Mask.size()));
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", std::clamp(digits, 1, 20), Code);
  return text;
}

std::optional<std::int32_t> PostalCodeOfText(std::string Text) {
  std::erase(Text, ' ');
  if (Text.empty()) return std::nullopt;
  // Nine digits at most keep stoi within range: 999999999 fits an int.
  const bool number = std::ranges::all_of(Text, [](char c) { return c >= '0' && c <= '9'; }) && Text.size() < 10;
  return number ? std::stoi(Text) : 0;
}

std::int32_t PostalCodeOfPaddedText(const std::string& Text) {
  std::int32_t code = 0;
  for (const char c : Text) {
    if (c != ' ' && (c < '0' || c > '9')) return 0;
    code = code * 10 + (c == ' ' ? 0 : c - '0');
  }
  return code;
}

}  // namespace qv
