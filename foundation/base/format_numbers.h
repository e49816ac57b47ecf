#pragma once
// Language texts that carry numbers: each "%d" of the text, in order, takes the next value.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qv {

// A "%d" without a value left stays as it is; values without a "%d" are dropped.
std::string FormatNumbers(std::string_view Format, std::initializer_list<std::int64_t> Values);

}  // namespace qv
