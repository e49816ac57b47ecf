/*
 * Runs lines of transform text over small pictures and checks single pixels, sizes and flags. The
 * fixture holds the settings and the two no-stretch flags, which a test may set before calling
 * Run; Run passes them on together with a fixed screen size. Shadow tests work with an even grey,
 * so that an expected value follows from the weight alone.
 */
#include "ui/skinfile/skin_transforms.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr TBGRA Grey{100, 100, 100, 255};
constexpr TPoint Screen{1024, 768};

class SkinTransforms : public ::testing::Test {
protected:
  SkinTransforms() {
    // With black and white as shadow colours, a weight w turns the grey 100 into 100 * (1 - w) on
    // the dark side and 100 + 155 * w on the bright one.
    settings_.ShadowsColDark = 0x000000;
    settings_.ShadowsColBright = 0xFFFFFF;
  }
  // The picture comes by value, so a test can run the same one several times; the flags are
  // members and carry over from one call to the next.
  TPixelBuffer Run(TPixelBuffer picture, const std::vector<std::string>& lines) {
    TransformPixels(picture, lines, settings_, Screen, noX_, noY_);
    return picture;
  }
  TSkinSettings settings_;
  bool noX_ = false, noY_ = false;
};

// ShadowsIntensity keeps its default here, with which the last row is mixed half and half. The
// weight grows evenly over the 11 rows: row 5 has 5/10 * 0.5 = 0.25, which gives 75.
TEST_F(SkinTransforms, BrdTopShadesTowardsTheBottomEdge) {
  const TPixelBuffer result = Run(TPixelBuffer(10, 11, 24, Grey), {"brdTop(0,0,10,11)"});
  EXPECT_EQ(result.BitsPerPixel(), 32);
  EXPECT_EQ(result.At(3, 0), Grey) << "row 0 unchanged";
  EXPECT_EQ(result.At(3, 5).r, 75) << "weight 0.25";
  EXPECT_EQ(result.At(9, 10).g, 50) << "half";
}

TEST_F(SkinTransforms, IntensityScalesAndAtOneHundredDisables) {
  settings_.ShadowsIntensity = 100;
  EXPECT_EQ(Run(TPixelBuffer(4, 4, 24, Grey), {"brdTop(0,0,4,4)", "brdTL(0,0,4,4)"}).At(3, 3), Grey);
  settings_.ShadowsIntensity = 0;
  // At intensity 0 the edge row takes the shadow colour in full: black in row 3 for brdTop, white
  // in row 0 for outTop.
  EXPECT_EQ(Run(TPixelBuffer(4, 4, 24, Grey), {"brdTop(0,0,4,4)"}).At(2, 3), (TBGRA{0, 0, 0, 255}));
  EXPECT_EQ(Run(TPixelBuffer(4, 4, 24, Grey), {"outTop(0,0,4,4)"}).At(2, 0), (TBGRA{255, 255, 255, 255}));
}

TEST_F(SkinTransforms, CornersMixTheirTwoColoursByAngle) {
  settings_.ShadowsIntensity = 0;
  // brdTR: first colour bright, second dark, strongest at the bottom-left corner.
  const TPixelBuffer result = Run(TPixelBuffer(5, 5, 24, Grey), {"brdTR(0,0,5,5)"});
  EXPECT_EQ(result.At(0, 4), (TBGRA{0, 0, 0, 255})) << "straight above/below the corner: the second colour";
  EXPECT_EQ(result.At(4, 0), Grey) << "weight 0 at the far corner";
  // (1, 4): dx 1, dy 0 from the corner: the first colour, at weight 3/4 * 1.
  EXPECT_EQ(result.At(1, 4).r, static_cast<std::uint8_t>(255 * 0.75 + 100 * 0.25));
}

TEST_F(SkinTransforms, CutoutsShrinkIntoThePicture) {
  TPixelBuffer picture(200, 10, 24, Grey);
  picture.At(199, 3) = {1, 2, 3, 255};
  // A cutout that starts beyond the right edge, 300 in a width of 200, is drawn back to the last
  // column, 199, and keeps one pixel of width; the marked pixel shows which column it was.
  const TPixelBuffer strip = Run(picture, {"cutout(300,0,50,50)"});
  EXPECT_EQ(strip.Width(), 1);
  EXPECT_EQ(strip.Height(), 10);
  EXPECT_EQ(strip.At(0, 3), (TBGRA{1, 2, 3, 255}));
  EXPECT_EQ(Run(picture, {"cutout(10,2,32000,200)"}).Width(), 190);
  // A negative start does not eat into the width: 3 stays 3.
  EXPECT_EQ(Run(picture, {"cutout(-5,-5,3,3)"}).Width(), 3);
  EXPECT_TRUE(Run(TPixelBuffer(), {"cutout(0,0,5,5)", "brdTop(0,0,5,5)"}).Empty());
}

TEST_F(SkinTransforms, UnknownWordsAndLetterCaseDoNothing) {
  const TPixelBuffer picture(20, 20, 24, Grey);
  EXPECT_EQ(Run(picture, {"Cutout(0,0,5,5)", "BRDTOP(0,0,20,20)", "sharpen(3)", ""}), picture);
}

TEST_F(SkinTransforms, NoStretchFlagsComeOnlyFromLaterCutouts) {
  const TPixelBuffer wide(1500, 10, 24, Grey);
  noX_ = false;
  Run(wide, {"noStretchXifLargerBMP"});
  EXPECT_FALSE(noX_) << "without a cutout the caller's value stays";
  noX_ = true;
  Run(wide, {"cutout(0,0,10,10)"});
  EXPECT_TRUE(noX_) << "without the flag line the caller's value stays";
  noX_ = false;
  Run(wide, {"noStretchXifLargerBMP", "cutout(0,0,10,10)"});
  EXPECT_TRUE(noX_);
  // noX_ is still true from the run before, so this also shows that a cutout after the flag line
  // writes false, not just true.
  Run(TPixelBuffer(500, 10, 24, Grey), {"noStretchXifLargerBMP", "noStretchYifLargerBMP", "cutout(0,0,10,10)"});
  EXPECT_FALSE(noX_) << "narrower than the screen";
  EXPECT_FALSE(noY_);
}

TEST_F(SkinTransforms, ALineWithABadNumberIsLeftOutAndTheRestRuns) {
  const TPixelBuffer result = Run(TPixelBuffer(100, 10, 24, Grey), {"cutout(0,0,x,10)", "brdTop(0,0,", "cutout(0,0,40,10)"});
  EXPECT_EQ(result.Width(), 40);
  // The last row would be darkened had the unfinished brdTop line been run.
  EXPECT_EQ(result.At(0, 9), Grey);
}

TEST_F(SkinTransforms, BlurAndColorize) {
  TPixelBuffer picture(3, 1, 24, Grey);
  picture.At(0, 0) = {200, 200, 200, 255};
  // 150 lies midway between the left neighbour's 200 and the pixel's own 100.
  EXPECT_EQ(Run(picture, {"blur(50)"}).At(1, 0).r, 150);
  EXPECT_NE(Run(picture, {"colorize(clRed)"}).At(2, 0), Grey);
  EXPECT_EQ(Run(picture, {"colorize(reddish)"}), picture);
}

}  // namespace
}  // namespace qv
