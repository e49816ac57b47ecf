/*
 * Paints the rating marks into small images and checks single pixels against positions worked out
 * by hand. PackedRatings builds the packed value that the TTVDat getters read. The expected
 * positions repeat the painters' arithmetic, so a change of spacing there must be made here too.
 */
#include <gtest/gtest.h>

#include "download/editions/modifier_std.h"
#include "foundation/graphics/color_math.h"
#include "platform/gui/gui_test_harness.h"

namespace qv {
namespace {

constexpr TColor BoxColor = 0x3380FF;

// Packs rating n into three bits at position 3 * (8 - n): rating 8 lies lowest and {2, 3} becomes
// 3 << 18. Values must stay within 0 to 7, or they spill into the neighbouring rating.
std::uint32_t PackedRatings(std::initializer_list<std::pair<int, int>> ratings) {
  std::uint32_t packed = 0;
  for (const auto& [number, value] : ratings) packed |= static_cast<std::uint32_t>(value) << (3 * (8 - number));
  return packed;
}

TEST(RatingBoxes, FiveSharedBordersFilledUpToTheRating) {
  TestApplication();
  TModifierStd edition;
  TTVDat dat;
  dat.Ratings = PackedRatings({{2, 3}});
  int side = 0;
  const QImage image = RenderPaint(60, 20, [&](TCanvas& canvas) {
    TRect rect{0, 0, 52, 20};
    side = edition.DrawRatingBoxes(canvas, rect, 1.0, dat, clBlack, clWhite, false, false);
  });
  ASSERT_EQ(side, 10);
  for (int box = 0; box < 5; ++box) {
    // Boxes of side 10 share a border, so they start 9 apart.
    const int left = box * 9;
    EXPECT_EQ(SamplePixel(image, left, 5), clBlack) << box;  // border
    // This point lies inside the frame: the rating 3 fills boxes 0 to 2, and the others show the
    // white background.
    EXPECT_EQ(SamplePixel(image, left + 4, 4), box < 3 ? BoxColor : clWhite) << box;
  }
  // The last box starts at 36 and ends before 46, so 45 is its border and 46 is already
  // background.
  EXPECT_EQ(SamplePixel(image, 45, 5), clBlack);  // the last box's right border
  EXPECT_EQ(SamplePixel(image, 46, 5), clWhite);
}

TEST(RatingBoxes, SelectedBoxesBlendTowardsTheSelectionColour) {
  TestApplication();
  TModifierStd edition;
  TTVDat dat;
  dat.Ratings = PackedRatings({{2, 1}});
  const TColor selection = 0x00FF00;
  const QImage image = RenderPaint(60, 20, [&](TCanvas& canvas) {
    TRect rect{0, 0, 52, 20};
    edition.DrawRatingBoxes(canvas, rect, 1.0, dat, clBlack, selection, true, false);
  });
  EXPECT_EQ(SamplePixel(image, 0, 5), BlendColors(clBlack, selection, 65));
  // Rating 1 fills the first box, so its inside shows the blended fill.
  EXPECT_EQ(SamplePixel(image, 4, 4), BlendColors(BoxColor, selection, 65));
}

TEST(CategoryRatings, NoRatingsDrawNothingAndGiveTheTopMargin) {
  TestApplication();
  TModifierStd edition;
  TRect rect{0, 0, 200, 100};
  int height = 0;
  const QImage image = RenderPaint(200, 100, [&](TCanvas& canvas) {
    // A default TTVDat has no ratings, so just the margin of 3 is returned.
    height = edition.DrawCategoryRatings(canvas, rect, 1.0, TTVDat(), clBlack, clWhite, false, false);
  });
  EXPECT_EQ(height, 3);
  EXPECT_EQ(rect.Bottom, 3);
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(SamplePixel(image, x, y), clWhite) << x << "," << y;
}

TEST(CategoryRatings, RowsPerRatedCategoryRightAlignedWithTheirBoxes) {
  TestApplication();
  TModifierStd edition;
  // The labels stand for ratings 1 and 3 to 8, so "Anspruch" at index 3 belongs to rating 5.
  edition.CategoryLabels = {"Action", "Humor", "Spannung", "Anspruch", "Erotik", "Gewalt", "Gefühl"};
  TTVDat dat;
  // The overall rating must add no row, which leaves two: ratings 1 and 5.
  dat.Ratings = PackedRatings({{1, 2}, {2, 5}, {5, 4}});  // rating 2 is the overall one
  TRect measured{0, 10, 300, 0};
  TRect drawn = measured;
  int rows = 0, lineHeight = 0, labelWidth = 0;
  const QImage image = RenderPaint(300, 80, [&](TCanvas& canvas) {
    // Taken before the font size changes, because the painter also measures labels in the caller's
    // font.
    labelWidth = canvas.TextWidth("Anspruch");
    rows = edition.DrawCategoryRatings(canvas, measured, 1.0, dat, clBlack, clWhite, false, true);
    const int callerHeight = canvas.Font.Height;
    // Size 9 is the painter's 8 + round(1.0); the old height is put back so that both painter
    // calls start alike.
    canvas.Font.SetSize(9);
    lineHeight = canvas.TextHeight("H");
    canvas.Font.Height = callerHeight;
    // Red tells the painted rows apart from anything the measuring call might have drawn in black.
    edition.DrawCategoryRatings(canvas, drawn, 1.0, dat, clRed, clWhite, false, false);
  });
  SaveSnapshot(image, "category_ratings");
  EXPECT_EQ(rows, 3 + 2 * lineHeight);
  EXPECT_EQ(measured, drawn);
  const int w = 7;  // round(1/3) + 7
  const int tableLeft = 300 - (labelWidth + 2) - 6 * (w + 1);
  // The painter finally moves the left edge by 5 + round(1.0) = 6.
  EXPECT_EQ(drawn.Left, tableLeft - 6);
  EXPECT_EQ(drawn.Bottom, 10 + rows);
  // Row 2 ("Anspruch", rating 4): boxes 1-4 filled, box 5 framed only.
  const int top = 10 + 3 + lineHeight + (lineHeight - w) / 2 + 1;
  for (int i = 1; i <= 5; ++i) {
    const int left = tableLeft + 2 + labelWidth + 2 + i + (i - 1) * w;
    EXPECT_EQ(SamplePixel(image, left, top), clRed) << i;
    // Three pixels in from the corner is inside the six-pixel box, clear of its frame.
    EXPECT_EQ(SamplePixel(image, left + 3, top + 3), i <= 4 ? clRed : clWhite) << i;
  }
}

}  // namespace
}  // namespace qv
