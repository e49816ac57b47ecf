#pragma once
// The platform's colour value: $00BBGGRR (red in the lowest byte). A value with the high bit set
// ($FF000000 + index) names a system colour by its low byte and is resolved to RGB through one
// fixed table before any arithmetic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

using TColor = std::int32_t;

constexpr TColor SystemColorBase = static_cast<TColor>(0xFF000000u);
constexpr TColor SystemColor(int index) { return SystemColorBase | index; }
constexpr bool IsSystemColor(TColor color) { return color < 0; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours, numbered by the platform's system colour indices.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// The RGB value of a system colour index; 0 for an index the platform does not define.
TColor SysColorRGB(int index);
// A system colour becomes its RGB value; every other value (clNone, clDefault too) stays as it is.
TColor ColorToRGB(TColor color);

// The colour constant's name ("clBtnFace") when the value has one.
std::optional<std::string> ColorToIdent(TColor color);
// The value of a colour constant name, compared without regard to case.
std::optional<TColor> IdentToColor(std::string_view ident);
// The constant's name for a named colour, else "$" and eight upper-case hex digits ("$00C0C0C0").
std::string ColorToString(TColor color);
// A colour constant name or an integer (decimal, "$" or "0x" hex; blanks in front allowed).
// Throws std::invalid_argument for any other text.
TColor StringToColor(std::string_view text);

}  // namespace qv
