#pragma once
// What a page script may ask for. Scripts come with brand packs: a size or place beyond these
// gains nothing on any screen, and would make controls no bitmap can paint and slides whose
// steps overflow.
#include <string>
#include <vector>

namespace qv {

inline constexpr int MaxScriptExtent = 4096;  // sizes up to it, positions as far either side
inline constexpr int MaxScriptFontSize = 200;  // either sign

// The first line that gives the window or a control a place, size or font size beyond the
// limits ("setwindow.w = 9000", ".x = 2147483000"); empty when none does. Values that are no
// numbers are not judged: the engine passes them by.
std::string PageScriptFault(const std::vector<std::string>& Lines);

}  // namespace qv
