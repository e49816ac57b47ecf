#pragma once
// The postal code between its stored number and a masked field's text, for every window that
// shows it.
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// Code with as many digits, leading zeros kept, as Mask has characters before its first ";".
std::string PostalCodeText(std::int32_t Code, const std::string& Mask);
// The code of a postal-code field's text, its blanks removed: nothing for an empty text, 0 for
// one that is not a number of at most nine digits (a pattern that admits letters).
std::optional<std::int32_t> PostalCodeOfText(std::string Text);
// The code of a field whose blanks stand for zeros ("123  " is 12300); 0 for a text with any
// other character that is not a digit.
std::int32_t PostalCodeOfPaddedText(const std::string& Text);

}  // namespace qv
