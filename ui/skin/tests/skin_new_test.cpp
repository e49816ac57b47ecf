/*
 * Checks what the skin does to real buttons, gradient panels, canvases and bitmaps. Widgets and
 * list items are rendered off screen and sampled at chosen pixels. Expected colours mostly come
 * from the same blending functions the skin calls, so these tests pin which colours and amounts
 * are used and where they land, not the blending arithmetic itself.
 */
#include "ui/skin/skin_new.h"

#include <gtest/gtest.h>

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/gradient.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

class SkinNew : public ::testing::Test {
protected:
  SkinNew() {
    TestApplication();
    // Three clearly different colours, so that taking one for another shows in the samples.
    skin_.ColGradientLight = 0xF0E0D0;
    skin_.ColGradientDark = 0x806040;
    skin_.ColBtnFrame = 0x2050A0;
  }
  TSkinNew skin_;
};

TEST_F(SkinNew, ButtonsTakeTheFirstEntryFound) {
  skin_.ColBtnFont = 0x102030;
  skin_.SettingsText = {"[btnMainStandard]", "w=40;h=20;glNum=0;glLayout=5;FontBold=1;fontname=Arial;fontsize=10;bevel=1;Opaque=1;",
                        "[btnDefaultStandard]", "w=100;h=23;"};
  // The settings lines have to be parsed before SkinButton can find an entry in them.
  skin_.ParseSettingsText();
  TSpeedButton97 button;
  button.resize(75, 25);
  // The first name has no entry and is passed over; the second gives 40 by 20. The third exists
  // too, but its 100 by 23 must not be used.
  skin_.SkinButton(&button, "btnMainSearch;btnMainStandard;btnDefaultStandard");
  EXPECT_EQ(button.size(), QSize(40, 20));
  EXPECT_EQ(button.NumGlyphs(), 1) << "a glyph count of 0 counts as 1";
  EXPECT_EQ(button.Layout(), TExtendedButtonLayout::blGlyphBehind);
  EXPECT_EQ(button.Font().Name, "Arial");
  EXPECT_EQ(button.Font().Size(), 10);
  EXPECT_EQ(button.Font().Style, fsBold);
  EXPECT_EQ(button.Font().Color, 0x102030) << "the skin's button font colour";
  EXPECT_EQ(button.Bevelstyle(), TBeveled::beSelected);
  EXPECT_TRUE(button.Opaque());
  EXPECT_EQ(button.ExtMemGlyph(), nullptr);

  skin_.SkinButton(&button, "btnUnknown");
  // A null button is simply skipped.
  skin_.SkinButton(nullptr, "btnMainStandard");
  EXPECT_EQ(button.size(), QSize(40, 20)) << "an unknown entry changes nothing";
}

TEST_F(SkinNew, GradientsTakeTheSkinsGradientColours) {
  TGradient g1, g2, g3, g4;
  skin_.SkinGradients4(&g1, &g2, &g3, &g4);
  skin_.SkinGradient(nullptr);
  for (const TGradient* g : {&g1, &g2, &g3, &g4}) {
    EXPECT_EQ(g->ColorBegin(), 0xF0E0D0);
    EXPECT_EQ(g->ColorEnd(), 0x806040);
  }
  g1.resize(100, 10);
  const QImage image = RenderWidget(g1);
  EXPECT_EQ(SamplePixel(image, 0, 5), 0xF0E0D0);
  // The last of 100 columns is step 99, so the expected colour is worked out for that step instead
  // of being taken as the end colour.
  EXPECT_EQ(SamplePixel(image, 99, 5), GradientStepColor(0xF0E0D0, 0x806040, 0, 100, 99));
  SaveSnapshot(image, "skin_gradient");
}

TEST_F(SkinNew, ItemBackgroundByHighlightAndSelection) {
  // The four cases cover each mix of highlight and selection. Within a highlight setting the start
  // colour is the same and only the end colour differs.
  struct TCase {
    bool highlight;
    TOwnerDrawState state;
    TColor from, to;
  } cases[] = {
      {false, 0, BlendColors(0xF0E0D0, 0x806040, 10), BlendColors(0x806040, 0xF0E0D0, 10)},
      {false, odSelected, BlendColors(0xF0E0D0, 0x806040, 10), BlendColors(0xF0E0D0, 0x2050A0, 30)},
      {true, 0, BlendColors(0xF0E0D0, 0x2050A0, 3), AdjustColorSaturation(BlendColors(0xF0E0D0, 0x2050A0, 25), "-50%")},
      {true, odSelected, BlendColors(0xF0E0D0, 0x2050A0, 3),
       AdjustColorSaturation(BlendColors(0xF0E0D0, 0x2050A0, 42), "-50%")},
  };
  for (const TCase& c : cases) {
    const QImage image = RenderPaint(100, 20, [&](TCanvas& canvas) {
      skin_.DrawItemBackground(canvas, {0, 0, 100, 20}, c.highlight, c.state);
      EXPECT_EQ(canvas.Brush.Style, TBrushStyle::bsClear);
    });
    EXPECT_EQ(SamplePixel(image, 50, 0), 0x806040) << "the filled row above the gradient";
    EXPECT_EQ(SamplePixel(image, 50, 19), 0x806040) << "and below it";
    // Row 10 lies well inside the gradient, so its first and last columns show the two end
    // colours.
    EXPECT_EQ(SamplePixel(image, 0, 10), c.from);
    EXPECT_EQ(SamplePixel(image, 99, 10), c.to);
  }
}

TEST_F(SkinNew, ItemFrameOnlyForSelectedItems) {
  const auto frame = [&](TOwnerDrawState state) {
    return RenderPaint(100, 20, [&](TCanvas& canvas) {
      skin_.DrawItemFrame(canvas, {0, 0, 100, 20}, state);
      EXPECT_EQ(canvas.Brush.Style, TBrushStyle::bsClear);
    });
  };
  // An unselected item gets no frame, so the canvas keeps its white.
  EXPECT_EQ(SamplePixel(frame(0), 50, 0), clWhite);
  EXPECT_EQ(SamplePixel(frame(odSelected), 50, 0),
            AdjustColorSaturation(BlendColors(0x2050A0, 0xF0E0D0, 50), "-45%"));
  const QImage focused = frame(odSelected | odFocused);
  EXPECT_EQ(SamplePixel(focused, 50, 0), BlendColors(0x2050A0, clBlack, 40));
  // The inner frame starts two rows down with a pen 2 wide, so row 2 shows its colour while row 0
  // shows the outer one.
  EXPECT_EQ(SamplePixel(focused, 50, 2), AdjustColorSaturation(BlendColors(0x2050A0, 0xF0E0D0, 45), "-10%"));
  EXPECT_EQ(SamplePixel(focused, 50, 10), clWhite) << "the brush is clear";
  SaveSnapshot(focused, "skin_item_frame");
}

TEST_F(SkinNew, TransformsKeepTheBitmapsTransparency) {
  TFakeScreens screens;
  screens.monitors = {{{0, 0, 800, 600}, {0, 0, 800, 560}, true}};
  // Installed before the transform runs, since the screen size is read from the service during the
  // call.
  ScopedService<TScreens> installed(screens);
  auto bitmap = std::make_unique<TBitmap>(1000, 11, 24);
  bitmap->Transparent = true;
  bitmap->SetTransparentColor(clFuchsia);
  skin_.ShadowsIntensity = 0;
  bool noX = false, noY = false;
  // The stretch line comes before the cutout, while the bitmap is still 1000 wide and so wider
  // than the screen; the cutout then leaves 10 columns.
  bitmap = skin_.TransformPicture(std::move(bitmap), {"noStretchXifLargerBMP", "cutout(0,0,10,11)", "brdTop(0,0,10,11)", "blur(x)"},
                                  noX, noY);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(noX) << "1000 pixels on an 800-pixel screen";
  EXPECT_EQ(bitmap->Width(), 10);
  EXPECT_TRUE(bitmap->Transparent);
  EXPECT_EQ(bitmap->TransparentColor(), clFuchsia);
  EXPECT_EQ(SamplePixel(bitmap->Image(), 5, 10), clBlack);
  // A null bitmap comes straight back, before any transform line is looked at.
  EXPECT_EQ(skin_.TransformPicture(nullptr, {"blur(3)"}, noX, noY), nullptr);
}

}  // namespace
}  // namespace qv
