#pragma once
// The two kinds of thing a skin names: its images and its entries. An entry tells how a button
// or frame piece looks; it is a section of the settings text ("[name=class]") followed by lines
// of "key=value;" items.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base/memory_stream.h"
#include "foundation/graphics/color.h"

namespace qv {

// One image of the skin: its data is a short-name picture stream (name, size, file bytes).
struct TSkinResource {
  std::string Name;
  std::unique_ptr<TMemoryStream> Data;

  // Fills name and data from the payload of an image record; a later data record replaces an
  // earlier one, records of other types are skipped. Raises EReadError for a record that runs
  // past the end of the payload.
  void LoadFromRecords(TMemoryStream& records);
};

struct TSkinObj {
  std::string Name;
  bool IsFrame = false;                 // the section's class is "TFrame"
  std::unique_ptr<TMemoryStream> Glyph;  // copy of the named image's data, or none
  std::int32_t Width = 0;               // 0 or less: keep the control's
  std::int32_t Height = 0;
  std::int32_t GlyphCount = 5;
  std::int32_t GlyphSpacing = 4;
  TColor Color = clNone;           // clNone: keep
  std::uint8_t Bevel = 2;          // 0 always, 1 selected, 2 never
  std::uint8_t GlyphLayout = 0;    // 0 keep; 1..5 glyph left, right, top, bottom, behind
  bool GlyphStretch = true;
  bool OffsetDown = true;
  bool Opaque = false;
  std::int32_t FontSize = 8;
  std::string FontName = "MS Sans Serif";
  std::uint8_t FontBold = 2;       // 0 not bold, 1 bold, 2 keep
  std::uint8_t FontItalic = 2;
  TColor FontColor = clNone;         // clNone: the skin's button font colour
  TColor FontColorPressed = clNone;  // clNone: the skin's pressed button font colour
  bool Transparent = true;
  bool GlyphTransparent = true;
  std::int32_t FixedAreaX = 0;
  std::int32_t FixedAreaY = 0;

  using TImageLookup = std::function<const TSkinResource*(std::string_view name)>;
  // Sets the field of one item (key in any letter case); unknown keys are ignored. A value that
  // does not convert raises std::invalid_argument. "glyphImg" copies the data of the image
  // images finds, when it has data.
  void SetItem(std::string_view key, std::string_view value, const TImageLookup& images);
};

}  // namespace qv
