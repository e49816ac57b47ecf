/*
 * Stateless helpers that trim, replace, filter and compare texts byte by byte. SanitizeTitleText
 * alone steps by whole UTF-8 characters, using SequenceLength. Trim returns a view into its
 * argument, while the other functions that return text build a new string.
 */
#include "foundation/base/string_utils.h"

#include "foundation/base/accent_folding.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

// Length of the UTF-8 sequence that a byte starts; stray continuation bytes count alone.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string_view Trim(std::string_view S) {
  // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and be
  // trimmed as control characters.
  const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!S.empty() && isSpace(S.front())) S.remove_prefix(1);
  while (!S.empty() && isSpace(S.back())) S.remove_suffix(1);
  return S;
}

std::string TrimBlanks(std::string_view S) {
  const std::size_t first = S.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For "  ab " first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
  return std::string(S.substr(first, S.find_last_not_of(' ') - first + 1));
}

std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To) {
  // An empty From would be found at each position without moving on, so the loop would not end.
  if (From.empty()) return std::string(S);
  std::string result;
  result.reserve(S.size());
  std::size_t from = 0;
  for (std::size_t at = S.find(From); at != std::string_view::npos; at = S.find(From, from)) {
    result.append(S.substr(from, at - from)).append(To);
    from = at + From.size();
  }
  return result.append(S.substr(from));
}

std::string RemoveBlanks(std::string_view S) {
  std::string result(S);
  std::erase(result, ' ');
  return result;
}

std::string UpperAlphaNumOnly(std::string_view S) {
  // Folding first lets small ASCII letters survive the filter. Accented letters are lost even so,
  // as their UTF-8 bytes lie outside both ranges: "Café 5" gives "CAF5".
  std::string result = UpperCaseAccented(S);
  std::erase_if(result, [](char c) { return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')); });
  return result;
}

std::string SanitizeTitleText(std::string_view S) {
  // The umlauts Ä Ö Ü ä ö ü and sharp s in UTF-8.
  static constexpr std::array<std::string_view, 6> Umlauts = {"\xC3\x84", "\xC3\x96", "\xC3\x9C",
                                                              "\xC3\xA4", "\xC3\xB6", "\xC3\xBC"};
  static constexpr std::string_view SharpS = "\xC3\x9F";
  const std::string_view text = Trim(S);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // substr stops at the end of the text, so a sequence cut short there gives a shorter piece,
    // and i still advances by at least one byte.
    const std::string_view character = text.substr(i, SequenceLength(static_cast<unsigned char>(c)));
    i += character.size();
    if (IsAsciiLetterOrDigit(c) || c == ' ' || c == '&' || c == '-') {
      result += c;
    } else if (character == SharpS) {
      // A character that fits no branch is dropped with its whole sequence, so no stray bytes
      // remain: "Straße/Süd" gives "StrasseSüd".
      result += "ss";
    } else if (std::find(Umlauts.begin(), Umlauts.end(), character) != Umlauts.end()) {
      result += character;
    }
  }
  return result;
}

bool SameText(std::string_view A, std::string_view B) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because this std::equal takes no end for B. Bytes outside
  // "A".."Z" must agree exactly, so "Ä" and "ä" differ.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace qv
