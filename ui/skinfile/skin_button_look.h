#pragma once
// What a skin entry makes of a button, computed without the button itself so that it can be
// read and checked without a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/graphics/color.h"

namespace qv {

struct TSkinObj;
struct TSkinSettings;

// Each optional field left empty keeps the button's value; the others are always set.
struct TSkinButtonLook {
  std::optional<int> Width;
  std::optional<int> Height;
  std::optional<int> Spacing;
  std::optional<TColor> Color;
  std::optional<bool> Bold;
  std::optional<bool> Italic;
  std::optional<TColor> FontColor;
  std::optional<TColor> FontColPressed;
  // blGlyphLeft (0), blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphBehind (4).
  std::optional<int> Layout;
  int NumGlyphs = 5;  // 1..5
  int FontSize = 8;
  std::string FontName;
  bool Transparent = true;        // the platform button's transparency
  bool TransparentBitmap = true;
  bool MoveOffsetIfDown = true;
  bool Opaque = false;
  int Bevelstyle = 2;  // beEver, beSelected, beNever
  bool StrechedGlyph = true;
  // A copy of the entry's glyph stream (short-name picture stream) for the button's ExtMemGlyph,
  // which it replaces.
  std::optional<std::vector<std::uint8_t>> ExtMemGlyph;

  friend bool operator==(const TSkinButtonLook&, const TSkinButtonLook&) = default;
};

// The look of entry under the skin's button font colours. A glyph count outside 1..5 counts as
// the nearest of them, so that a glyph strip is never divided by zero.
TSkinButtonLook SkinButtonLook(const TSkinObj& entry, const TSkinSettings& settings);

}  // namespace qv
