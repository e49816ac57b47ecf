/*
 * Renders the image control off screen and compares single pixels with the picture's colours or
 * the bare background. A fake picture callback stands in for the skin and counts its calls, which
 * shows when the control builds its bitmap again and when it paints from the kept one. Each test
 * gets a fresh control of 200 by 20 and a picture of 30 by 10, so stretched and unstretched
 * drawing are easy to tell apart.
 */
#include "ui/skin/skin_frame.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "foundation/graphics/image_encoders.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"

namespace qv {
namespace {

constexpr TBGRA Blue{200, 60, 20, 255};
// The same colour in the other notation: blue 200 is C8, green 60 is 3C and red 20 is 14, with red
// in the lowest byte.
constexpr TColor BlueColour = 0xC83C14;

// A picture callback that knows one name and counts its calls.
struct TPictures {
  std::string name = "FrameTop";
  TPixelBuffer pixels = TPixelBuffer(30, 10, 24, Blue);
  int calls = 0;
  void operator()(std::unique_ptr<TExtPicture>& picture, const std::string& names) {
    ++calls;
    // An unknown name leaves the picture null, which the control takes as having no image.
    if (names != name) return;
    picture = std::make_unique<TExtPicture>();
    ASSERT_TRUE(picture->LoadFromData(TPictureKind::Png, EncodePng(pixels)));
  }
};

class SkinFrame : public ::testing::Test {
protected:
  SkinFrame() {
    frame_.OnGetPicture = [this](std::unique_ptr<TExtPicture>& picture, const std::string& names) {
      pictures_(picture, names);
    };
    frame_.resize(200, 20);
    // Taken before a test names an image, so it shows the bare widget. That paint already asks the
    // callback, hence the count is set back to 0.
    background_ = SamplePixel(RenderWidget(frame_), 0, 0);
    pictures_.calls = 0;
  }
  QImage Paint() { return RenderWidget(frame_); }

  // Members are built in this order: the application must exist before the widget, and the
  // pictures outlive the frame whose callback uses them.
  QApplication& application_ = TestApplication();
  TPictures pictures_;
  TSkinFrame frame_;
  TColor background_ = clNone;  // what a paint that draws nothing leaves
};

TEST_F(SkinFrame, AnUnknownImagePaintsNothingAndKeepsTheSize) {
  frame_.SetImageName("NoSuchEntry");
  const QImage image = Paint();
  EXPECT_FALSE(frame_.Loaded());
  EXPECT_EQ(SamplePixel(image, 5, 5), background_);
  frame_.UpdateAutoSize();
  EXPECT_EQ(frame_.size(), QSize(200, 20));
}

TEST_F(SkinFrame, StretchesToTheWidthUnlessTheTransformSaysTheImageIsWiderThanTheScreen) {
  frame_.SetImageName("FrameTop");
  frame_.SetStrechedX(true);
  QImage image = Paint();
  EXPECT_TRUE(frame_.Streched());
  EXPECT_EQ(SamplePixel(image, 150, 5), BlueColour);
  EXPECT_EQ(SamplePixel(image, 150, 15), background_) << "no stretch in y";

  frame_.OnTransform = [](std::unique_ptr<TBitmap> bitmap, const std::vector<std::string>&, bool& noX, bool&) {
    noX = true;
    return bitmap;
  };
  // Setting the callback does not drop the kept bitmap, so the transform runs only once the bitmap
  // is built again.
  frame_.Reload();
  image = Paint();
  EXPECT_FALSE(frame_.Streched());
  EXPECT_EQ(SamplePixel(image, 29, 5), BlueColour);
  EXPECT_EQ(SamplePixel(image, 30, 5), background_) << "drawn 1:1";
}

TEST_F(SkinFrame, AStretchedImageIsDrawnWherePaintedAndFollowsItsSizeAndImage) {
  constexpr TBGRA Red{20, 20, 220, 255};
  constexpr TColor RedColour = 0x1414DC;
  // The right half turns red. Stretched to 200 the colours meet at x = 100, so 150 is red and 50
  // is blue; at 100 wide they meet at 50, between the samples at 40 and 60.
  for (int y = 0; y < 10; ++y)
    for (int x = 15; x < 30; ++x) pictures_.pixels.At(x, y) = Red;
  frame_.SetImageName("FrameTop");
  frame_.SetStrechedX(true);
  QImage part(200, 20, QImage::Format_RGB32);
  part.fill(ToQColor(clLime));
  // The region lands at the offset given.
  frame_.render(&part, QPoint(140, 0), QRegion(140, 0, 20, 10));
  EXPECT_EQ(SamplePixel(part, 150, 5), RedColour);
  EXPECT_EQ(SamplePixel(part, 50, 5), clLime) << "outside the painted part";
  EXPECT_EQ(SamplePixel(Paint(), 50, 5), BlueColour);

  frame_.resize(100, 20);
  QImage image = Paint();
  EXPECT_EQ(SamplePixel(image, 40, 5), BlueColour);
  EXPECT_EQ(SamplePixel(image, 60, 5), RedColour);
  pictures_.pixels = TPixelBuffer(30, 10, 24, Blue);
  frame_.Reload();
  EXPECT_EQ(SamplePixel(Paint(), 60, 5), BlueColour) << "the new image, stretched again";
}

TEST_F(SkinFrame, TheCacheLivesUntilTheNameOrTheLinesChange) {
  frame_.SetImageName("FrameTop");
  Paint();
  Paint();
  EXPECT_EQ(pictures_.calls, 1) << "painting copies the cached bitmap";
  frame_.SetImageName("FrameTop");
  frame_.SetStrechedY(true);
  frame_.SetTransparent(true);
  frame_.SetAutoSizeX(false);
  EXPECT_TRUE(frame_.Loaded()) << "the same name and the options keep the cache";
  frame_.SetTransforms({"cutout(0,0,5,5)"});
  EXPECT_FALSE(frame_.Loaded());
  Paint();
  EXPECT_EQ(pictures_.calls, 2);
  frame_.SetImageName("Other");
  EXPECT_FALSE(frame_.Loaded());
  frame_.SetImageName("FrameTop");
  frame_.Reload();
  EXPECT_TRUE(frame_.Loaded()) << "Reload builds at once";
  // Changing the name twice only dropped the bitmap, with no paint in between; the third call is
  // Reload's own.
  EXPECT_EQ(pictures_.calls, 3);

  FreeBitmapsAfterPaint = true;
  Paint();
  // The flag is program-wide, so it is put back before it can affect other tests.
  FreeBitmapsAfterPaint = false;
  EXPECT_FALSE(frame_.Loaded());
}

TEST_F(SkinFrame, AutoSizeTakesThePicturesSidesItIsAskedFor) {
  frame_.SetImageName("FrameTop");
  frame_.SetAutoSizeX(false);
  frame_.Reload();
  frame_.UpdateAutoSize();
  // Only the height follows the picture; with AutoSizeX off the width stays 200.
  EXPECT_EQ(frame_.size(), QSize(200, 10));
  EXPECT_FALSE(frame_.Loaded());
  frame_.SetAutoSizeX(true);
  frame_.UpdateAutoSize();
  EXPECT_EQ(frame_.size(), QSize(30, 10));
}

TEST_F(SkinFrame, TransparentImagesLeaveTheirKeyColourOut) {
  pictures_.pixels.At(0, 9) = {255, 0, 255, 255};  // bottom-left: the key
  pictures_.pixels.At(5, 5) = {255, 0, 255, 255};
  frame_.SetImageName("FrameTop");
  // Set before the first paint, because the key colour is settled when the bitmap is built.
  frame_.SetTransparent(true);
  const QImage image = Paint();
  EXPECT_EQ(SamplePixel(image, 5, 5), background_);
  EXPECT_EQ(SamplePixel(image, 6, 5), BlueColour);
}

}  // namespace
}  // namespace qv
