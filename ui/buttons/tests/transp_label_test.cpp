/*
 * Renders the label inside a painted parent and checks single pixels, so blending, margins, text
 * position and the disabled look are tested as they appear. Each test gets a fresh parent and
 * label from the fixture, changes the label through its setters and calls Render to draw both
 * again. Sample points are in the parent's coordinates, hence the label's offset of 10 in the
 * sums. The accelerator test needs no picture and sends its event straight to the label.
 */
#include "ui/buttons/transp_label.h"

#include "ui/buttons/tests/button_test_support.h"

#include "foundation/graphics/color_math.h"

#include <QPainter>
#include <QShortcutEvent>

namespace qv {
namespace {

// A parent that paints itself white with a lime stripe, so the blend shows.
class Backdrop : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 4), ToQColor(clLime));
  }
};

class TranspLabelTest : public GuiTest {
protected:
  TranspLabelTest() {
    parent_.resize(200, 100);
    // Deleted by parent_, as its child.
    label_ = new TTranspLabel(&parent_);
    label_->move(10, 10);
    label_->SetCaption("Zeitzone");
  }

  QImage Render() { return RenderWidget(parent_); }

  Backdrop parent_;
  TTranspLabel* label_;
};

TEST_F(TranspLabelTest, BackgroundAlphaFromInvisibleToOpaque) {
  label_->SetBackGroundColor(clNavy);
  // The margin keeps the text away from (11, 11), one pixel inside the label, so that pixel shows
  // background only.
  label_->SetBackGroundBorderSize(4);
  label_->SetBackGroundAlphaValue(0);
  EXPECT_EQ(SamplePixel(Render(), 11, 11), clWhite);
  label_->SetBackGroundAlphaValue(255);
  EXPECT_EQ(SamplePixel(Render(), 11, 11), clNavy);
  label_->SetBackGroundAlphaValue(100);
  // Row 1 of the parent now lies inside the lime stripe.
  label_->move(10, 0);
  const QImage image = Render();
  SaveSnapshot(image, "transp_label");
  const TRGB over = SplitRGB(SamplePixel(image, 11, 1));  // navy 100/255 over lime
  EXPECT_NEAR(over.G, 255 * 155 / 255, 1);
  EXPECT_NEAR(over.B, 128 * 100 / 255, 1);
}

TEST_F(TranspLabelTest, AutoSizeAddsTheBorderOnEverySide) {
  label_->SetBackGroundBorderSize(16);
  // Fixed metrics: "Zeitzone" is 8 x 6 wide and 11 high.
  EXPECT_EQ(label_->size(), QSize(48 + 32, 11 + 32));
  label_->SetBackGroundAlphaValue(0);
  TFont font;
  font.Color = clRed;
  label_->SetFont(font);
  const QImage image = Render();
  // The first letter starts right at the margin: column 26 is text, column 25 still margin.
  EXPECT_EQ(SamplePixel(image, 10 + 16, 10 + 16), clRed);
  EXPECT_EQ(SamplePixel(image, 10 + 15, 10 + 16), clWhite);

  label_->SetCaption("");  // an empty caption keeps one line's height
  EXPECT_EQ(label_->height(), 11 + 32);

  label_->SetAlignment(TTranspLabel::TAlignment::taRightJustify);
  label_->SetCaption("Zone");
  const int right = label_->geometry().right();
  label_->SetCaption("Zeitzone Berlin");
  EXPECT_EQ(label_->geometry().right(), right);
}

TEST_F(TranspLabelTest, LayoutAndDisabledLook) {
  label_->SetAutoSize(false);
  label_->setGeometry(10, 10, 100, 60);
  label_->SetBackGroundBorderSize(5);
  label_->SetBackGroundAlphaValue(0);
  label_->SetLayout(TTranspLabel::TTextLayout::tlBottom);
  TFont font;
  font.Color = clRed;
  label_->SetFont(font);
  QImage image = Render();
  // Measured against the full height: the text's bottom on the label's bottom edge.
  EXPECT_EQ(SamplePixel(image, 10 + 6, 10 + 59), clRed);
  // Text 11 high in a label of 60 covers rows 49 to 59, so row 48 stays bare.
  EXPECT_EQ(SamplePixel(image, 10 + 6, 10 + 48), clWhite);

  label_->SetLayout(TTranspLabel::TTextLayout::tlTop);
  label_->setEnabled(false);
  image = Render();
  SaveSnapshot(image, "transp_label_disabled");
  EXPECT_EQ(SamplePixel(image, 10 + 5, 10 + 5), ColorToRGB(clBtnShadow));
  // The shadow text covers columns 5 to 52 and rows 5 to 15; only the shifted light copy reaches
  // column 53, row 16.
  EXPECT_EQ(SamplePixel(image, 10 + 5 + 48, 10 + 5 + 11), ColorToRGB(clBtnHighlight));
}

TEST_F(TranspLabelTest, AcceleratorFocusesItsControl) {
  auto* edit = new QWidget(&parent_);
  edit->setFocusPolicy(Qt::StrongFocus);
  label_->SetCaption("&Zeitzone");
  label_->FocusControlOfLabel = edit;
  // The label looks at the event's type and not at its id, so 0 will do.
  QShortcutEvent pressed(QKeySequence(QStringLiteral("Alt+Z")), 0);
  QCoreApplication::sendEvent(label_, &pressed);
  EXPECT_EQ(parent_.focusWidget(), edit);

  // Otherwise the focus left by the first press would still be there for the last check.
  edit->clearFocus();
  label_->setEnabled(false);  // a disabled label passes the focus on to nobody
  QCoreApplication::sendEvent(label_, &pressed);
  EXPECT_NE(parent_.focusWidget(), edit);
}

}  // namespace
}  // namespace qv
