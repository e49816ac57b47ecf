#pragma once
// The global settings of a skin: named colours and sizes, read from the lines of its settings
// text that begin with ".". The values below are those of the empty skin.
#include <cstdint>
#include <string_view>

#include "foundation/graphics/color.h"

namespace qv {

struct TSkinSettings {
  TColor StdGlyphInactiveCol = 0xC0C0C0;
  std::int32_t StdGlyphInactiveIntensity = 30;
  TColor StdGlyphMouseOverTintCol = clNone;
  std::int32_t StdGlyphMouseOverIntensity = 0;
  std::int32_t StdGlyphMouseOverContrast = 30;
  TColor ShadowsColBright = 0xFFFFFF;
  TColor ShadowsColDark = 0x000000;
  std::int32_t ShadowsSize = 4;
  std::int32_t ShadowsIntensity = 50;
  double ShadowsMultiplier = 2.5;
  std::int32_t WindowRoundness = 20;
  TColor ColWinCaption = 0x000000;
  TColor ColTitels = 0x800000;
  TColor ColTextStd = 0x000000;
  TColor ColTextSmall = 0x000000;
  TColor ColTextWarning = 0x0000FF;
  TColor ColMemoGround = clWindow;
  TColor ColMemoText = clWindowText;
  TColor ColURLStd = 0xFF0000;
  TColor ColURLHover = 0xFF0000;
  TColor ColURLPressed = 0x800080;
  TColor ColDigitalsBack = 0x000000;
  TColor ColDigitalsText = 0x00FFFF;
  TColor ColDigitalsText2 = 0x0000FF;
  TColor ColDigitalsText3 = 0x00FF00;
  TColor ColFace = clBtnFace;
  TColor ColWindows = clBtnFace;
  TColor ColGradientDark = clBtnShadow;
  TColor ColGradientLight = clBtnHighlight;
  TColor ColGradientDesign1 = 0x800000;
  TColor ColGradientDesign2 = 0xFFFFFF;
  TColor ColGradientDarkDesign1 = 0x000000;
  TColor ColGradientDarkDesign2 = 0xC0C0C0;
  TColor ColBtnFrame = clNone;
  TColor ColXPButtonsCol1 = clNone;
  TColor ColXPButtonsCol2 = clNone;
  std::int32_t ClockBorderOffsetX = 0;
  std::int32_t ClockBorderOffsetY = 0;
  TColor ColBtnFont = 0x000000;
  TColor ColBtnFontPressed = 0x000000;
  TColor ColBtnFontInactive = clBtnHighlight;
  // The low byte names the grid colour set the skin recommends; -1 none.
  std::int32_t ColSetRecommended = -1;
};

// Sets the setting of key (any letter case) from value: colours in their text form ("clBtnFace",
// decimal or "$" hex), integers in decimal, ShadowsMultiplier as a decimal number of the user's
// locale. An unknown key is ignored; a value that does not convert raises std::invalid_argument.
void SetSkinSetting(TSkinSettings& settings, std::string_view key, std::string_view value);

}  // namespace qv
