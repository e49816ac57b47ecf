/*
 * Converts colours between numbers, identifiers and text, and resolves system colours to fixed RGB
 * values. Two constant tables drive this: SysColors is indexed by the low byte of a system colour,
 * and ColorNames is searched in both directions. The text functions try the names first and fall
 * back to a number, so a named colour is written as its name. There is no mutable state.
 */
#include "foundation/graphics/color.h"

#include "foundation/base/str_to_int.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace qv {
namespace {

// Red is in the lowest byte: Rgb(58, 110, 165) is 0xA56E3A, the reverse of the usual web notation.
constexpr TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The platform's classic standard scheme, the colours every skinless window was designed for.
constexpr std::array<TColor, 31> SysColors = {
    Rgb(212, 208, 200),  // 0 scroll bar
    Rgb(58, 110, 165),   // 1 desktop background
    Rgb(10, 36, 106),    // 2 active caption
    Rgb(128, 128, 128),  // 3 inactive caption
    Rgb(212, 208, 200),  // 4 menu
    Rgb(255, 255, 255),  // 5 window
    Rgb(0, 0, 0),        // 6 window frame
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(255, 255, 255),  // 9 caption text
    Rgb(212, 208, 200),  // 10 active border
    Rgb(212, 208, 200),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(10, 36, 106),    // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(212, 208, 200),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(212, 208, 200),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(64, 64, 64),     // 21 3D dark shadow
    Rgb(212, 208, 200),  // 22 3D light
    Rgb(0, 0, 0),        // 23 tool-tip text
    Rgb(255, 255, 225),  // 24 tool-tip background
    Rgb(0, 0, 0),        // 25 not defined
    Rgb(0, 0, 128),      // 26 hot-tracked item
    Rgb(166, 202, 240),  // 27 active caption gradient
    Rgb(192, 192, 192),  // 28 inactive caption gradient
    Rgb(10, 36, 106),    // 29 menu highlight
    Rgb(212, 208, 200),  // 30 menu bar
};

// Pairs for both directions of the name lookup. The searches run from the top and stop at the
// first match, so if two entries shared a value, the earlier name would be the one written out. A
// colour missing here still converts to text, but as a hex number.
constexpr std::pair<TColor, std::string_view> ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Compares without regard to case; texts of different length are unequal. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which plain char can give
// for bytes above 127.
bool SameTextAscii(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

// The index is the position in SysColors, 15 being the button face. Anything outside 0-30 gives 0,
// which is black, rather than reading past the table.
TColor SysColorRGB(int index) {
  return index >= 0 && index < static_cast<int>(SysColors.size()) ? SysColors[static_cast<std::size_t>(index)] : 0;
}

// The low byte of a system colour is its table index; other colours pass through unchanged, so
// resolving a plain RGB value again does no harm.
TColor ColorToRGB(TColor color) { return IsSystemColor(color) ? SysColorRGB(color & 0xFF) : color; }

std::optional<std::string> ColorToIdent(TColor color) {
  for (const auto& [value, name] : ColorNames) {
    if (value == color) return std::string(name);
  }
  return std::nullopt;
}

// Matches the whole identifier including its cl prefix, in any case: CLRED finds clRed, Red finds
// nothing.
std::optional<TColor> IdentToColor(std::string_view ident) {
  for (const auto& [value, name] : ColorNames) {
    if (SameTextAscii(name, ident)) return value;
  }
  return std::nullopt;
}

std::string ColorToString(TColor color) {
  if (auto name = ColorToIdent(color)) return *name;
  char text[16];
  // Eight hex digits after a dollar sign: Rgb(1, 2, 3) gives $00030201. The cast to unsigned
  // prints a value with the top bit set as its plain bit pattern, and nine characters plus the
  // terminator fit the buffer.
  std::snprintf(text, sizeof text, "$%.8X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
  return text;
}

TColor StringToColor(std::string_view text) {
  if (auto value = IdentToColor(text)) return *value;
  // Text that is no known name is left to StrToInt, whose rules decide which number forms are
  // accepted and what happens to bad input.
  return StrToInt(text);
}

}  // namespace qv
