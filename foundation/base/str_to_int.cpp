/*
 * Converts a number text to 32 bits in one pass: blanks, sign, base prefix, then digits gathered
 * in a 64-bit value that is checked against a limit at each step. Each failure goes through one
 * lambda that throws with the whole text.
 */
#include "foundation/base/str_to_int.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

int DigitValue(char c, int base) {
  const unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
  // Starting at base makes a character that is no digit fail the final comparison; "a" in base 10
  // has the value 10 and fails too.
  int value = base;
  if (u >= '0' && u <= '9') value = u - '0';
  if (u >= 'a' && u <= 'f') value = u - 'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  const auto fail = [text]() -> std::int32_t {
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  };
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return fail();
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos < text.size() && (text[pos] == 'x' || text[pos] == 'X')) {
    base = 16;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  // A sign or prefix without digits, such as "-" or "$", ends here.
  if (pos == text.size()) return fail();
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], base);
    if (digit < 0) return fail();
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checked for each digit, value stays within 32 bits before the next multiplication, so the
    // 64-bit product cannot overflow.
    if (value > limit) return fail();
  }
  // Negation is done in two's complement on unsigned values, so "-2147483648" gives 0x80000000
  // without signed overflow, and "-$1" gives -1.
  const auto bits = static_cast<std::uint32_t>(negative ? ~value + 1 : value);
  return static_cast<std::int32_t>(bits);
}

}  // namespace qv
