#pragma once
// The class library's integer conversion, shared by every reader of colour and number texts.
#include <cstdint>
#include <string_view>

namespace qv {

// Blanks in front, an optional sign, then decimal digits or "$", "0x" or "x" and hex digits;
// nothing may follow. Hex covers the full 32 bits ("$FFFFFFFF" is -1), decimal the signed range.
// Throws std::invalid_argument ("'<text>' is not a valid integer value") otherwise.
std::int32_t StrToInt(std::string_view text);

}  // namespace qv
