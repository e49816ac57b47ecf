/*
 * Checks how a shape control draws itself and bounds its corner size, by rendering it into an
 * image and sampling single pixels. The tests build a shape on the fixture's form, set shape, pen,
 * brush or size, and compare colours at the edge and in the middle. The fixture fetches the
 * application before it builds the form, because Qt needs one before a QWidget exists.
 */
#include "ui/controls/custom_shape.h"

#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace qv {
namespace {

class CustomShapeTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();
  QWidget form;
};

TEST_F(CustomShapeTest, CircleInAWideControlIsCentredWithTheHeightAsDiameter) {
  TCustomShape shape(&form);
  shape.resize(100, 50);
  shape.SetShape(TShapeType::stCircle);
  const QImage image = RenderControl(shape);
  SaveSnapshot(image, "shape_circle_100x50");
  // Diameter 50 from x 25: the outline touches x 25 and 74, y 0 and 49.
  EXPECT_EQ(SamplePixel(image, 25, 25), clBlack);
  EXPECT_EQ(SamplePixel(image, 74, 25), clBlack);
  EXPECT_EQ(SamplePixel(image, 50, 0), clBlack);
  EXPECT_EQ(SamplePixel(image, 50, 49), clBlack);
  EXPECT_EQ(SamplePixel(image, 50, 25), clWhite);
  for (int x : {0, 24, 75, 99}) EXPECT_EQ(SamplePixel(image, x, 25), clWhite) << x;
}

TEST_F(CustomShapeTest, ZeroWidthPenKeepsTheOutlineInside) {
  TCustomShape shape(&form);
  shape.SetBrush({clYellow, TBrushStyle::bsSolid});
  struct Case {
    int penWidth;
    int lastOutlinePixel;
  };
  // No resize here: the control keeps its initial size, whose last row and column is 64. Width 0
  // still draws a line and width 3 grows inwards, so all three cases end at pixel 64.
  for (const Case c : {Case{1, 64}, Case{0, 64}, Case{3, 64}}) {
    shape.SetPen({clRed, c.penWidth, TPenStyle::psSolid});
    const QImage image = RenderControl(shape);
    EXPECT_EQ(SamplePixel(image, c.lastOutlinePixel, 32), clRed) << c.penWidth;
    EXPECT_EQ(SamplePixel(image, 32, c.lastOutlinePixel), clRed) << c.penWidth;
    EXPECT_EQ(SamplePixel(image, 32, 32), clYellow) << c.penWidth;
  }
}

TEST_F(CustomShapeTest, RoundSizeStaysWithinTheControl) {
  TCustomShape shape(&form);
  shape.resize(40, 20);
  EXPECT_EQ(shape.RoundSize(), 10);
  struct Case {
    int value, stored;
  };
  // Values are held between 0 and the height of 20: -5 gives 0, 15 stays, 30 and 90 give 20.
  for (const Case c : {Case{-5, 0}, Case{15, 15}, Case{30, 20}, Case{90, 20}}) {
    shape.SetRoundSize(c.value);
    EXPECT_EQ(shape.RoundSize(), c.stored) << c.value;
  }
}

TEST_F(CustomShapeTest, HollowRoundRectFramesContent) {
  TCustomShape shape(&form);
  shape.resize(120, 60);
  shape.SetShape(TShapeType::stRoundRect);
  shape.SetRoundSize(22);
  shape.SetBrush({clWhite, TBrushStyle::bsClear});
  shape.SetPen({clNavy, 1, TPenStyle::psSolid});
  // The green ground has to show through the clear brush; white in the middle would mean the shape
  // was filled.
  const QImage image = RenderControl(shape, clGreen);
  SaveSnapshot(image, "shape_round_rect_hollow");
  EXPECT_EQ(SamplePixel(image, 60, 0), clNavy);
  EXPECT_EQ(SamplePixel(image, 60, 30), clGreen);
  // The corner is cut off by the rounding.
  EXPECT_EQ(SamplePixel(image, 0, 0), clGreen);
}

}  // namespace
}  // namespace qv
