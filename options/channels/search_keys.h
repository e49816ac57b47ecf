#pragma once
// The keys that type into the search field while the list of all channels has the focus.
#include <optional>

namespace qv {

// The character a virtual-key code types: digits and letters as themselves, the keypad's
// digits as the digits they show; none for every other key (function keys among them, whose
// codes lie in the range of the lower-case letters).
std::optional<char> SearchCharOfKey(int Key);

}  // namespace qv
