#pragma once
// The canvas font as the program describes it: a face name from the platform's font set, a
// height in pixels at 96 dpi, styles, colour and an escapement for rotated text. Face names are
// mapped once, by a fixed table, onto the Liberation and DejaVu faces Debian ships.
#include "foundation/graphics/color.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <QFont>

namespace qv {

// The screen resolution the program's point sizes are meant for.
constexpr int ScreenPixelsPerInch = 96;

using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

struct TFont {
  std::string Name = "MS Sans Serif";
  // Negative: the character height in pixels (without internal leading); positive: the cell
  // height; 0: the default of 11 pixels.
  int Height = -11;
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  // Angle of the text's base line in tenths of a degree, counter-clockwise.
  int Escapement = 0;
  // The device resolution points are converted with: the screen's, or a printer's, so that
  // text for a printer is sized and measured in its pixels.
  int PixelsPerInch = ScreenPixelsPerInch;

  // Points at PixelsPerInch, as the class library rounds them.
  int Size() const;
  void SetSize(int points);

  friend bool operator==(const TFont&, const TFont&) = default;
};

// The installed face that stands in for a face name (compared without regard to case).
std::string SubstituteFontFace(std::string_view face);

// The Qt font of a description, sized in pixels; escapement and colour are the canvas's business.
QFont ToQFont(const TFont& font);

}  // namespace qv
