/*
 * Turns a skin entry and the skin's font colours into a plain value that says which button
 * properties to change. Entry values that stand for "not set" become empty optionals, and the rest
 * are copied over. When the entry leaves a width or height open, the glyph is decoded to measure
 * it.
 */
#include "ui/skinfile/skin_button_look.h"

#include "foundation/base/number_utils.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/graphics/picture_stream.h"
#include "ui/skinfile/skin_obj.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {
namespace {

// Just 0 and 1 are decisions; another value, such as 2, leaves the button's own style alone.
std::optional<bool> StyleChange(std::uint8_t value) {
  if (value == 1) return true;
  if (value == 0) return false;
  return std::nullopt;
}

// The entry's colour, else the skin's, else none (keep).
std::optional<TColor> FontColour(TColor entry, TColor skin) {
  if (entry != clNone) return entry;
  if (skin != clNone) return skin;
  return std::nullopt;
}

}  // namespace

TSkinButtonLook SkinButtonLook(const TSkinObj& entry, const TSkinSettings& settings) {
  TSkinButtonLook look;
  if (entry.Width > 0) look.Width = entry.Width;
  if (entry.Height > 0) look.Height = entry.Height;
  if (entry.GlyphSpacing != 4) look.Spacing = entry.GlyphSpacing;
  if (entry.Color != clNone) look.Color = entry.Color;
  look.Bold = StyleChange(entry.FontBold);
  look.Italic = StyleChange(entry.FontItalic);
  look.FontColor = FontColour(entry.FontColor, settings.ColBtnFont);
  look.FontColPressed = FontColour(entry.FontColorPressed, settings.ColBtnFontPressed);
  // The entry counts layouts from 1 so that 0 can mean "keep": a stored 5 becomes 4,
  // blGlyphBehind.
  if (entry.GlyphLayout != 0) look.Layout = entry.GlyphLayout - 1;
  // The clamp has to come before the width division below.
  look.NumGlyphs = ClampInt(entry.GlyphCount, 1, 5);
  look.FontSize = entry.FontSize;
  look.FontName = entry.FontName;
  look.Transparent = entry.Transparent;
  look.TransparentBitmap = entry.GlyphTransparent;
  look.MoveOffsetIfDown = entry.OffsetDown;
  look.Opaque = entry.Opaque;
  look.Bevelstyle = entry.Bevel;
  look.StrechedGlyph = entry.GlyphStretch;
  if (!entry.Glyph) return look;
  look.ExtMemGlyph = entry.Glyph->Bytes();
  if (entry.Width > 0 && entry.Height > 0) return look;
  TExtPicture picture;
  // Reading through a separate stream leaves the read position of the entry's own glyph untouched.
  TMemoryStream glyph(entry.Glyph->Bytes());
  try {
    ReadShortPictureStream(&picture, &glyph);
  } catch (const EReadError&) {
    // A glyph cut short measures as an empty picture.
  }
  // The strip holds its cells side by side, so a 90-pixel strip of 5 gives a width of 18. A
  // stretched glyph follows the button instead, and the width stays empty.
  if (entry.Width < 1 && !look.StrechedGlyph) look.Width = picture.Pixels().Width() / look.NumGlyphs;
  if (entry.Height < 1) look.Height = picture.Pixels().Height();
  return look;
}

}  // namespace qv
