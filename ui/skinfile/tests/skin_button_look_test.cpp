/*
 * Checks how an entry and the skin's settings combine into the look of a button. The tests build a
 * TSkinObj by hand, pass it with settings to SkinButtonLook and compare the result: defaults that
 * leave values unset, explicit values that come through, and a size worked out from the glyph
 * strip.
 */
#include "ui/skinfile/skin_button_look.h"

#include <gtest/gtest.h>

#include "foundation/graphics/image_encoders.h"
#include "foundation/graphics/picture_stream.h"
#include "ui/skinfile/skin_obj.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {
namespace {

// An entry whose glyph is a PNG strip of width x height.
std::unique_ptr<TMemoryStream> Glyph(int width, int height) {
  // The picture goes through the PNG encoder and then into the short-name stream, the form that an
  // entry's Glyph holds.
  TExtPicture picture;
  EXPECT_TRUE(picture.LoadFromData(TPictureKind::Png, EncodePng(TPixelBuffer(width, height, 24))));
  picture.FileName = "strip.png";
  auto stream = std::make_unique<TMemoryStream>();
  WriteShortPictureStream(stream.get(), picture);
  return stream;
}

TEST(SkinButtonLook, KeepsWhatTheEntryLeavesOpen) {
  const TSkinObj entry;
  TSkinSettings settings;
  // The default of this colour is black, which would otherwise fill look.FontColor. The pressed
  // colour keeps its default and so is expected below.
  settings.ColBtnFont = clNone;
  const TSkinButtonLook look = SkinButtonLook(entry, settings);
  // These tests ask whether a value is present, not whether it is zero.
  EXPECT_FALSE(look.Width || look.Height || look.Spacing || look.Color || look.Bold || look.Italic || look.FontColor ||
               look.Layout || look.ExtMemGlyph);
  EXPECT_EQ(look.FontColPressed, TColor{0x000000}) << "the skin's pressed colour stands in";
  EXPECT_EQ(look.NumGlyphs, 5);
  EXPECT_EQ(look.FontName, "MS Sans Serif");
  EXPECT_EQ(look.Bevelstyle, 2);
  EXPECT_TRUE(look.StrechedGlyph && look.Transparent && look.TransparentBitmap && look.MoveOffsetIfDown);
  EXPECT_FALSE(look.Opaque);
}

TEST(SkinButtonLook, TakesTheEntrysValues) {
  TSkinObj entry;
  entry.Width = 20;
  entry.Height = 18;
  entry.GlyphSpacing = 2;
  entry.Color = clRed;
  entry.FontBold = 1;
  entry.FontItalic = 0;
  entry.FontColor = clBlue;
  entry.GlyphLayout = 5;
  entry.Glyph = Glyph(50, 10);
  const TSkinButtonLook look = SkinButtonLook(entry, TSkinSettings());
  EXPECT_EQ(look.Width, 20);
  EXPECT_EQ(look.Height, 18);
  EXPECT_EQ(look.Spacing, 2);
  EXPECT_EQ(look.Color, clRed);
  EXPECT_EQ(look.Bold, true);
  EXPECT_EQ(look.Italic, false);
  EXPECT_EQ(look.FontColor, clBlue);
  // One less than the entry's 5, because 0 in the entry stands for keeping the control's layout.
  EXPECT_EQ(look.Layout, 4) << "blGlyphBehind";
  ASSERT_TRUE(look.ExtMemGlyph);
  EXPECT_EQ(*look.ExtMemGlyph, entry.Glyph->Bytes());
}

TEST(SkinButtonLook, SizeFromTheGlyphNeverDividesByZero) {
  // An unstretched glyph gives the strip's width divided by the number of glyphs: 50 / 5 is 10 and
  // 50 / 2 is 25. Counts of 0 and -3 act as 1, and 9 acts as 5. A stretched glyph leaves the width
  // open, yet the height of 12 is still taken.
  struct TCase {
    int glyphCount;
    bool stretched;
    std::optional<int> width;
    int numGlyphs;
  } cases[] = {
      {5, false, 10, 5}, {2, false, 25, 2}, {5, true, std::nullopt, 5}, {0, false, 50, 1}, {-3, false, 50, 1}, {9, false, 10, 5},
  };
  for (const TCase& c : cases) {
    TSkinObj entry;
    entry.GlyphCount = c.glyphCount;
    entry.GlyphStretch = c.stretched;
    entry.Glyph = Glyph(50, 12);
    const TSkinButtonLook look = SkinButtonLook(entry, TSkinSettings());
    EXPECT_EQ(look.Width, c.width) << c.glyphCount;
    EXPECT_EQ(look.Height, 12) << c.glyphCount;
    EXPECT_EQ(look.NumGlyphs, c.numGlyphs) << c.glyphCount;
  }
}

}  // namespace
}  // namespace qv
