/*
 * Checks that one SkinChildControls call on a form recolours the controls below it by their class
 * and, for labels, by font size. The fixture overwrites colour fields of the skin its base class
 * loaded; the window services hold a pointer to that same skin object, so the form sees the
 * changed values. Each test builds the form, adds its controls and only then calls
 * SkinChildControls, because the expectations read what that call left in the controls.
 */
#include "ui/window/skin_child_controls.h"

#include <QLineEdit>

#include "foundation/graphics/color_math.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/frm_standard_win.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

class SkinChildControls : public WindowTest {
protected:
  // Runs after the base constructor has loaded the standard skin, so these values replace the
  // shipped ones. No two fields share a value, so a control that takes the wrong field fails its
  // check.
  SkinChildControls() {
    skin_.ColTextSmall = 0x000011;
    skin_.ColTextStd = 0x000022;
    skin_.ColTitels = 0x000033;
    skin_.ColFace = 0x4488CC;
    skin_.ColMemoGround = 0x000044;
    skin_.ColMemoText = 0x000055;
    skin_.ColWindows = 0x000066;
    skin_.ColXPButtonsCol1 = 0x000077;
    skin_.ColXPButtonsCol2 = 0x000088;
    skin_.ColBtnFont = 0x000099;
    skin_.ColURLStd = 0x0000AA;
    skin_.ColURLHover = 0x0000BB;
    skin_.ColURLPressed = 0x0000CC;
    skin_.ColGradientDesign1 = 0x2000DD;
    skin_.ColBtnFrame = 0x0000EE;
  }
  // The height is negative as in Windows fonts, giving character height in pixels: at 96 dots per
  // inch -24 is 24 * 72 / 96 = 18 points.
  QLabel* Label(QWidget* parent, int height) {
    auto* label = new QLabel("Text", parent);
    label->setFont(ToQFont(TFont{.Height = height}));
    return label;
  }
  // Goes through rgb() to compare as TColor, the type of the skin's fields; alpha plays no part.
  static TColor TextColor(const QWidget* control, QPalette::ColorRole role = QPalette::WindowText) {
    return FromQRgb(control->palette().color(role).rgb());
  }
};

TEST_F(SkinChildControls, ControlsTakeTheSkinsColoursByClass) {
  TfrmStandardWin win;
  auto* panel = new QWidget(&win);  // every control below the form, however deep
  // The five heights fall into different size classes: small, standard, title, a blended colour
  // for 18 points, and 48 points, which is left alone.
  QLabel* small = Label(panel, -11);
  QLabel* standard = Label(panel, -13);
  QLabel* title = Label(panel, -16);
  QLabel* big = Label(panel, -24);
  QLabel* huge = Label(panel, -64);
  auto* edit = new QLineEdit(panel);
  auto* button = new TSpeedButton97(panel);
  auto* combo = new TEnhComboBox(panel);
  auto* shape = new TCustomShape(panel);
  auto* link = new THyperlinkLabel(panel);
  auto* channels = new TChannelBox(panel);
  // Taken before skinning, as an untouched label has the palette's default colour and no fixed
  // value to compare with.
  const TColor hugeBefore = TextColor(huge);
  win.SkinChildControls();

  EXPECT_EQ(TextColor(small), 0x000011);
  EXPECT_EQ(TextColor(standard), 0x000022);
  EXPECT_EQ(TextColor(title), 0x000033);
  EXPECT_EQ(TextColor(big), BlendColors(0x000022, 0x4488CC, 15));
  EXPECT_EQ(TextColor(huge), hugeBefore) << "sizes above 30 points keep their colour";
  EXPECT_EQ(TextColor(win.labCap), TextColor(&win)) << "the caption keeps its own colour";
  EXPECT_EQ(standard->font().styleStrategy(), QFont::PreferAntialias);
  EXPECT_EQ(TextColor(edit, QPalette::Base), 0x000044);
  EXPECT_EQ(TextColor(edit, QPalette::Text), 0x000055);
  EXPECT_EQ(button->Color(), 0x000066);
  EXPECT_EQ(button->Color1(), 0x000077);
  EXPECT_EQ(button->Color2(), 0x000088);
  EXPECT_EQ(button->Font().Color, 0x000099);
  EXPECT_EQ(win.btnWinClose->Color(), 0x000066) << "the title buttons too";
  EXPECT_EQ(combo->Color(), 0x4488CC);
  EXPECT_EQ(combo->ColorBorderOuter(), BlendColors(0x000077, 0x4488CC, 60));
  EXPECT_EQ(combo->ColorBorderInner(), 0x4488CC);
  EXPECT_EQ(combo->ColorButton(), 0x4488CC);
  EXPECT_EQ(combo->Font().Color, 0x000022);
  EXPECT_EQ(shape->Pen().Color, BlendColors(0x2000DD, 0x000066, 50));
  EXPECT_EQ(link->HyperlinkColor(), 0x0000AA);
  EXPECT_EQ(link->HyperlinkMouseOverColor(), 0x0000BB);
  EXPECT_EQ(link->HyperlinkClickedColor(), 0x0000CC);
  EXPECT_EQ(channels->ColRowStart, BlendColors(0x4488CC, 0x000022, 3));
  EXPECT_EQ(channels->ColRowEnd, BlendColors(0x4488CC, 0x000022, 20));
  EXPECT_EQ(channels->ColName, 0x000022);
  EXPECT_EQ(channels->ColInfoSelected, 0x000011);
  EXPECT_EQ(channels->ColSelection, 0x0000EE);
  EXPECT_EQ(channels->SelectionPercent, 25);
}

TEST_F(SkinChildControls, SkinImageControlsDrawTheSkinsPictures) {
  TfrmStandardWin win;
  auto* frame = new TSkinFrame(&win);
  frame->SetImageName("FrameTopLeft");
  win.SkinChildControls();
  ASSERT_TRUE(frame->OnGetPicture && frame->OnTransform);
  EXPECT_EQ(frame->size(), win.skfSSTopLeft->size()) << "auto-sized to the picture";
  // Two empty frames would also have equal sizes, so the picture must have given a real width.
  EXPECT_GT(frame->width(), 0);
}

}  // namespace
}  // namespace qv
