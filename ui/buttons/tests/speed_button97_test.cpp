#include "ui/buttons/speed_button97.h"

#include <QPushButton>

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/gradient.h"

#include <fstream>

#include <QCheckBox>
#include "foundation/gui/translate_components.h"
#include "platform/core/tests/temp_folder.h"
#include "ui/buttons/adjust_luma.h"
#include "ui/buttons/tests/button_test_support.h"


namespace qv {
namespace {

constexpr TColor Cells[] = {clRed, clLime, clBlue, clYellow, clFuchsia};

class SpeedButtonTest : public GuiTest {
protected:
  SpeedButtonTest() { parent_.resize(300, 200); }

  TSpeedButton97* NewButton(int width = 60, int height = 24) {
    auto* button = new TSpeedButton97(&parent_);
    button->resize(width, height);
    return button;
  }

  // A skinned button: the main glyph from a picture stream of 10 x 10 cells, stretched.
  TSpeedButton97* SkinnedButton(int cells) {
    auto* button = NewButton();
    button->SetExtMemGlyph(ShortPictureStream(StripImage({std::begin(Cells), std::begin(Cells) + cells}, 10, 10)));
    button->SetNumGlyphs(cells);
    button->SetStrechedGlyph(true);
    button->SetTransparentBitmap(false);
    button->SetBevelstyle(TBeveled::beNever);
    return button;
  }

  QWidget parent_;
};

TEST(GlyphLayoutTest, StateCellOfEachStateByStripLength) {
  struct Case {
    TButtonState state;
    int five, three, two;
  };
  const Case cases[] = {
      {{true, false, false, false}, 0, 0, 0},  // normal
      {{true, false, false, true}, 4, 0, 0},   // hot
      {{true, false, true, true}, 2, 2, 0},    // held down
      {{true, false, true, false}, 0, 0, 0},   // held, mouse gone: plain look
      {{true, true, false, false}, 3, 0, 0},   // down
      {{true, true, false, true}, 3, 0, 0},    // down and hot
      {{false, true, true, true}, 1, 1, 1},    // disabled wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StateCell(c.state, 5), c.five);
    EXPECT_EQ(StateCell(c.state, 3), c.three);
    EXPECT_EQ(StateCell(c.state, 2), c.two);
    EXPECT_EQ(StateCell(c.state, 1), 0);
  }
  EXPECT_EQ(PressOffset({true, true, true, true}, true), (TPoint{2, 2}));
  EXPECT_EQ(PressOffset({true, true, false, false}, true), (TPoint{1, 1}));
  EXPECT_EQ(PressOffset({true, false, true, true}, true), (TPoint{1, 1}));
  EXPECT_EQ(PressOffset({true, true, true, true}, false), (TPoint{0, 0}));
}

TEST(GlyphLayoutTest, MarginAndSpacingMinusOneShareTheFreeSpace) {
  using L = TExtendedButtonLayout;
  struct Case {
    L layout;
    TSize text;
    int margin, spacing;
    TPoint glyph;
    int textLeft;
  };
  // A 100 x 30 button, a 10 x 10 overlay cell.
  const Case cases[] = {
      {L::blGlyphLeft, {20, 10}, -1, -1, {23, 10}, 56},   // three gaps of 23 (70 div 3)
      {L::blGlyphLeft, {0, 0}, -1, -1, {30, 10}, 70},     // no caption: a third from the left
      {L::blGlyphLeft, {20, 10}, -1, 4, {33, 10}, 47},    // margin (100-34+1) div 2
      {L::blGlyphLeft, {20, 10}, 5, -1, {5, 10}, 47},     // spacing (85-20) div 2
      {L::blGlyphRight, {20, 10}, 5, 4, {85, 10}, 61},
      {L::blGlyphTop, {20, 10}, 2, 3, {45, 2}, 40},
      {L::blGlyphBehind, {20, 10}, -1, -1, {45, 10}, 40},  // both centred
  };
  for (const Case& c : cases) {
    const TGlyphLayout out =
        CalcGlyphLayout({{100, 30}, {0, 0}, c.text, c.layout, c.margin, c.spacing, {0, 0}, {10, 10}, false});
    EXPECT_EQ(out.overlayGlyph, c.glyph) << static_cast<int>(c.layout) << " margin " << c.margin;
    EXPECT_EQ(out.text.Left, c.textLeft) << static_cast<int>(c.layout) << " margin " << c.margin;
  }
  const TGlyphLayout top = CalcGlyphLayout({{100, 30}, {1, 1}, {20, 10}, L::blGlyphTop, 2, 3, {0, 0}, {10, 10}, false});
  EXPECT_EQ(top.text, (TRect{41, 16, 61, 26}));  // below the glyph (2 + 10 + 3), moved by the press offset
  const TGlyphLayout stretched =
      CalcGlyphLayout({{100, 30}, {1, 1}, {0, 0}, L::blGlyphLeft, -1, 4, {30, 10}, {0, 0}, true});
  EXPECT_EQ(stretched.mainGlyph, (TPoint{1, 11}));
}

TEST(AdjustLumaTest, BringsTheHueToTheLevel) {
  EXPECT_EQ(AdjustLuma(clBlack, 120), JoinRGB(127, 127, 127));
  EXPECT_EQ(AdjustLuma(clWhite, 210), JoinRGB(223, 223, 223));  // grey 127, then 90/120 of the way to white
  EXPECT_EQ(AdjustLuma(JoinRGB(128, 128, 128), 120), JoinRGB(127, 127, 127));
  EXPECT_EQ(AdjustLuma(JoinRGB(255, 0, 0), 60), JoinRGB(128, 0, 0));
  // Next to black and white the divisor rounds to 0; the colour still comes out.
  EXPECT_EQ(AdjustLuma(JoinRGB(1, 0, 0), 120), JoinRGB(120, 0, 0));
  EXPECT_EQ(AdjustLuma(JoinRGB(255, 255, 254), 120), JoinRGB(255, 255, 135));
  EXPECT_EQ(AdjustLuma(clBtnFace, 120), AdjustLuma(ColorToRGB(clBtnFace), 120));
}

TEST_F(SpeedButtonTest, SkinStripShowsTheCellOfEachState) {
  struct Case {
    const char* name;
    int cells;
    TColor expected;
  };
  auto render = [&](TSpeedButton97& button, const char* state) {
    if (std::string(state) == "hot") button.MouseEnter();
    if (std::string(state) == "held") {
      button.MouseEnter();
      Press(button);
    }
    if (std::string(state) == "down") {
      button.SetGroupIndex(1);
      button.SetDown(true);
    }
    if (std::string(state) == "disabled") button.setEnabled(false);
    return RenderWidget(button);
  };
  const Case cases[] = {{"normal", 5, clRed},    {"hot", 5, clFuchsia},  {"held", 5, clBlue}, {"down", 5, clYellow},
                        {"disabled", 5, clLime}, {"down", 3, clRed},     {"hot", 3, clRed},   {"held", 3, clBlue}};
  for (const Case& c : cases) {
    TSpeedButton97* button = SkinnedButton(c.cells);
    const QImage image = render(*button, c.name);
    SaveSnapshot(image, std::string("speed_button_cell_") + c.name + "_" + std::to_string(c.cells));
    EXPECT_EQ(SamplePixel(image, 30, 12), c.expected) << c.name << " of " << c.cells;
    button->MouseLeave();
    delete button;
  }
}

TEST_F(SpeedButtonTest, StretchedGlyphKeepsTheOuterThirds) {
  auto* button = NewButton(100, 20);
  TBitmap strip;
  // One 30-pixel cell: thirds red, lime, blue; a black key pixel at the bottom left.
  QImage cell = StripImage({clRed, clLime, clBlue}, 10, 10);
  ToBitmap(cell, strip);
  button->SetGlyph(strip);
  button->SetStrechedGlyph(true);
  button->SetTransparentBitmap(false);
  button->SetBevelstyle(TBeveled::beNever);
  QImage image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_stretched");
  EXPECT_EQ(SamplePixel(image, 0, 10), clRed);
  EXPECT_EQ(SamplePixel(image, 9, 10), clRed);
  EXPECT_EQ(SamplePixel(image, 10, 10), clLime);
  EXPECT_EQ(SamplePixel(image, 89, 10), clLime);
  EXPECT_EQ(SamplePixel(image, 90, 10), clBlue);
  EXPECT_EQ(SamplePixel(image, 99, 10), clBlue);

  // Down: the stretched glyph follows the press offset.
  button->SetGroupIndex(1);
  button->SetDown(true);
  image = RenderWidget(*button);
  EXPECT_EQ(SamplePixel(image, 0, 11), ColorToRGB(clBtnFace));
  EXPECT_EQ(SamplePixel(image, 1, 11), clRed);
  EXPECT_EQ(SamplePixel(image, 91, 11), clBlue);

  // Not stretched, the main glyph (from the stream) stays at x 0 whatever the offset.
  button->SetStrechedGlyph(false);
  button->SetGlyph(TBitmap());
  button->SetExtMemGlyph(ShortPictureStream(cell));
  image = RenderWidget(*button);
  EXPECT_EQ(SamplePixel(image, 0, 11), clRed);
  EXPECT_EQ(SamplePixel(image, 29, 11), clBlue);
  EXPECT_EQ(SamplePixel(image, 31, 11), ColorToRGB(clBtnFace));
}

// A skin face: an edge round a face, its four corner pixels in the key colour.
QImage FramedCell(int width, int height, TColor edge, TColor face, TColor key) {
  QImage cell = StripImage({edge}, width, height);
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) cell.setPixel(x, y, ToQRgb(face));
  for (const QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1), QPoint(width - 1, height - 1)})
    cell.setPixel(corner, ToQRgb(key));
  return cell;
}

TEST_F(SpeedButtonTest, StretchedFaceKeepsBothEdgesAndItsKeyCornersAtAnyWidth) {
  const TColor edge = clNavy, face = clLime, key = clFuchsia, under = clWhite;
  struct Case {
    int width;
  } cases[] = {{8}, {15}, {21}, {30}, {90}};
  for (const Case& c : cases) {
    auto* button = NewButton(c.width, 10);
    button->SetExtMemGlyph(ShortPictureStream(FramedCell(30, 10, edge, face, key)));
    button->SetStrechedGlyph(true);
    button->SetBevelstyle(TBeveled::beNever);
    button->SetColor(under);
    const QImage image = RenderWidget(*button);
    const int right = c.width - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, 9), QPoint(right, 9)})
      EXPECT_EQ(SamplePixel(image, corner.x(), corner.y()), under) << c.width << " at " << corner.x() << "," << corner.y();
    EXPECT_EQ(SamplePixel(image, 0, 5), edge) << c.width;
    EXPECT_EQ(SamplePixel(image, right, 5), edge) << c.width;
    EXPECT_EQ(SamplePixel(image, 1, 0), edge) << c.width;
    EXPECT_EQ(SamplePixel(image, c.width / 2, 5), face) << c.width;
    delete button;
  }
}

TEST_F(SpeedButtonTest, AGlyphStreamSetAgainIsShownAtTheNextPaint) {
  auto* button = SkinnedButton(1);
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 30, 12), clRed);
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 30, 12), clRed);
  button->SetExtMemGlyph(ShortPictureStream(StripImage({clBlue}, 10, 10)));
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 30, 12), clBlue);
  button->SetExtMemGlyph(nullptr);
  EXPECT_NE(SamplePixel(RenderWidget(*button), 30, 12), clBlue);
}

TEST_F(SpeedButtonTest, TransparentCellsLeaveTheirKeyColourOut) {
  auto* button = NewButton(30, 20);
  QImage cell = StripImage({clRed}, 10, 10);
  cell.setPixel(0, 9, ToQRgb(clBlack));
  cell.setPixel(5, 5, ToQRgb(clBlack));
  TBitmap glyph;
  ToBitmap(cell, glyph);
  button->SetGlyph(glyph);
  button->SetBevelstyle(TBeveled::beNever);
  const QImage image = RenderWidget(*button);
  // No caption: the overlay glyph stands a third of the free width from the left.
  EXPECT_EQ(SamplePixel(image, 6, 5), clRed);
  EXPECT_EQ(SamplePixel(image, 6 + 5, 5 + 5), ColorToRGB(clBtnFace));
}

TEST_F(SpeedButtonTest, FaceStyles) {
  auto* button = NewButton(60, 24);
  button->SetBevelstyle(TBeveled::beNever);
  button->SetColor1(clWhite);
  button->SetColor2(clBlack);
  button->SetMemoralStyle(TMemoralStyle::msPiped);
  QImage image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_piped");
  EXPECT_EQ(SamplePixel(image, 30, 0), clWhite);  // across the short side
  EXPECT_EQ(SamplePixel(image, 30, 23), GradientStepColor(clWhite, clBlack, 0, 24, 23));
  EXPECT_EQ(SamplePixel(image, 0, 12), SamplePixel(image, 59, 12));

  button->SetMemoralStyle(TMemoralStyle::msGradient);
  image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_gradient");
  EXPECT_EQ(SamplePixel(image, 0, 12), clWhite);  // along the long side
  EXPECT_EQ(SamplePixel(image, 30, 0), SamplePixel(image, 30, 23));

  // With the stretched glyph the piped and gradient faces draw nothing.
  button->SetStrechedGlyph(true);
  image = RenderWidget(*button);
  EXPECT_EQ(SamplePixel(image, 0, 12), ColorToRGB(clBtnFace));
}

TEST_F(SpeedButtonTest, XPFaceDerivesItsColoursAndShowsNoBevel) {
  auto* button = NewButton(60, 24);
  button->SetColor(JoinRGB(100, 150, 200));
  button->SetColor1(clNone);
  button->SetColor2(clNone);
  button->SetMemoralStyle(TMemoralStyle::msXP);
  button->SetBevelstyle(TBeveled::beEver);
  QImage image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_xp");
  const TColor top = BlendColors(JoinRGB(100, 150, 200), clWhite, 70);
  const TColor bottom = BlendColors(JoinRGB(100, 150, 200), clBlack, 8);
  EXPECT_EQ(SamplePixel(image, 30, 2), top);
  EXPECT_EQ(SamplePixel(image, 30, 22), bottom);
  // The face's own frame, no bevel lines.
  EXPECT_EQ(SamplePixel(image, 30, 0), BlendColors(BlendColors(JoinRGB(100, 150, 200), clWhite, 40), clBlack, 30));

  button->MouseEnter();
  image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_xp_hot");
  EXPECT_EQ(SamplePixel(image, 30, 3), BlendColors(BlendColors(top, clWhite, 25), XPFrameDefault, 55));
  button->MouseLeave();
}

TEST_F(SpeedButtonTest, OneHotButtonAndNoneWhileTheApplicationIsInactive) {
  TSpeedButton97* a = SkinnedButton(5);
  TSpeedButton97* b = SkinnedButton(5);
  a->MouseEnter();
  b->MouseEnter();  // entering b before a's leave arrives
  a->MouseLeave();
  EXPECT_EQ(HotButton(), b);
  EXPECT_FALSE(a->IsMouseOver());
  EXPECT_EQ(SamplePixel(RenderWidget(*a), 30, 12), clRed);
  EXPECT_EQ(SamplePixel(RenderWidget(*b), 30, 12), clFuchsia);

  appState_.active = false;
  EXPECT_FALSE(b->IsMouseOver());
  EXPECT_EQ(SamplePixel(RenderWidget(*b), 30, 12), clRed);
  appState_.active = true;

  delete b;  // a hot button that goes takes the hot state with it
  EXPECT_EQ(HotButton(), nullptr);
}

TEST_F(SpeedButtonTest, BevelFollowsItsStyle) {
  auto* button = NewButton(40, 20);
  const TColor light = AdjustLuma(clBtnFace, 210), dark = AdjustLuma(clBtnFace, 120);
  auto edges = [&] {
    const QImage image = RenderWidget(*button);
    return std::pair{SamplePixel(image, 20, 0), SamplePixel(image, 20, 19)};
  };
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(edges(), std::pair(light, dark));  // beEver: raised
  button->SetGroupIndex(1);
  button->SetDown(true);
  EXPECT_EQ(edges(), std::pair(dark, light));  // sunken while down

  button->SetBevelstyle(TBeveled::beSelected);
  EXPECT_EQ(edges(), std::pair(face, face));  // down but not hot: none
  button->MouseEnter();
  EXPECT_EQ(edges(), std::pair(dark, light));
  button->SetAllowAllUp(true);
  button->SetDown(false);
  EXPECT_EQ(edges(), std::pair(light, dark));  // hot: raised
  Press(*button);
  EXPECT_EQ(edges(), std::pair(dark, light));  // held down and hot: sunken
  Release(*button);
  button->MouseLeave();
  EXPECT_EQ(edges(), std::pair(face, face));

  button->SetBevelstyle(TBeveled::beNever);
  button->MouseEnter();
  EXPECT_EQ(edges(), std::pair(face, face));
  button->MouseLeave();
}

TEST_F(SpeedButtonTest, CaptionColours) {
  auto* button = NewButton(80, 40);
  button->SetCaption("Hi");
  button->SetBevelstyle(TBeveled::beNever);
  TFont font;
  font.Color = clNavy;
  button->SetFont(font);
  button->SetFontColPressed(clMaroon);
  // Fixed metrics: "Hi" is 12 x 11; without a glyph margin and spacing are a third of the free
  // width each, so it stands at (44, 15).
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 47, 20), clNavy);
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 42, 20), ColorToRGB(clBtnFace));
  button->SetGroupIndex(1);
  button->SetDown(true);
  QImage image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_caption_down");
  EXPECT_EQ(SamplePixel(image, 48, 21), clMaroon);  // pressed colour, moved by the offset
  EXPECT_EQ(SamplePixel(image, 44, 21), ColorToRGB(clBtnFace));
  button->setEnabled(false);
  EXPECT_EQ(SamplePixel(RenderWidget(*button), 48, 21), BlendColors(clBtnHighlight, clBtnShadow, 50));

  // Rotated upwards, centred, without accelerator; disabled in the highlight colour.
  auto* rotated = NewButton(30, 80);
  rotated->SetCaption("&Ab");
  rotated->SetTextRotation(900);
  rotated->SetBevelstyle(TBeveled::beNever);
  rotated->setEnabled(false);
  image = RenderWidget(*rotated);
  SaveSnapshot(image, "speed_button_rotated");
  // "Ab" is 12 wide and 11 high; rotated at ((30 - 11) div 2, 40) it covers x 9..19, y 34..45.
  EXPECT_EQ(SamplePixel(image, 14, 40), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(SamplePixel(image, 14, 30), ColorToRGB(clBtnFace));
  EXPECT_EQ(SamplePixel(image, 14, 50), ColorToRGB(clBtnFace));
}

TEST_F(SpeedButtonTest, MemoralCaptionIsEmbossed) {
  auto* button = NewButton(60, 24);
  button->SetBevelstyle(TBeveled::beNever);
  button->SetColor(clWhite);
  button->SetMemoralCaption("M");
  // Arial 13 bold in fixed metrics: 9 x 17; centred on x 29 (light) and 30 (shadow), top 3.
  QImage image = RenderWidget(*button);
  SaveSnapshot(image, "speed_button_memoral");
  EXPECT_EQ(SamplePixel(image, 25, 10), BlendColors(clWhite, clWindowText, 40));
  EXPECT_EQ(SamplePixel(image, 30, 10), BlendColors(clWhite, clBtnShadow, 20));
  EXPECT_EQ(SamplePixel(image, 36, 10), clWhite);

  button->SetMemoralCaptionStyle(TMemoralCaptionStyle::mcVert);
  image = RenderWidget(*button);
  // Upwards from ((60 - 17) div 2, 12): the light copy one pixel to the left.
  EXPECT_EQ(SamplePixel(image, 20, 10), BlendColors(clWhite, clWindowText, 40));
  EXPECT_EQ(SamplePixel(image, 25, 10), BlendColors(clWhite, clBtnShadow, 20));
}

TEST_F(SpeedButtonTest, GroupsKeepOneButtonDown) {
  auto* a = NewButton();
  // Another kind of button beside the group is no member of it.
  auto* push = new QPushButton(&parent_);
  push->setCheckable(true);
  push->setChecked(true);
  auto* b = NewButton();
  auto* lone = NewButton();
  a->SetGroupIndex(3);
  b->SetGroupIndex(3);
  int clicks = 0;
  QObject::connect(a, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  Press(*a);
  Release(*a);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(a->Down());
  Press(*b);
  Release(*b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(push->isChecked());
  Press(*b);
  Release(*b);
  EXPECT_TRUE(b->Down());  // without AllowAllUp the last one stays down
  a->SetAllowAllUp(true);  // for the whole group
  Press(*b);
  Release(*b);
  EXPECT_FALSE(b->Down());

  // Other buttons beside the group are no part of it.
  auto* box = new QCheckBox(b->parentWidget());
  box->setChecked(true);
  a->SetDown(true);
  EXPECT_TRUE(box->isChecked());

  lone->SetDown(true);  // group 0 never stays down
  Press(*lone);
  Release(*lone);
  EXPECT_FALSE(lone->Down());
  EXPECT_FALSE(lone->Pressed());
}

TEST_F(SpeedButtonTest, TranslatedByItsTagLikeEveryButton) {
  TempFolder folder;
  std::ofstream(folder.Path() + "/deutsch.lng") << "[primaryid]=7\n10=&Abbrechen\n11=Schlie\xDF" "en ohne Speichern\n";
  TLanguage language;
  language.LangFolder = folder.Path();
  language.ScanLanguageFiles();
  language.SelectedId = 7;
  language.ActivateLanguage();
  auto* button = NewButton();
  button->setProperty(TagProperty, 10);
  button->setToolTip(QStringLiteral("11"));
  TranslateComponents(language, &parent_);
  EXPECT_EQ(button->Caption(), "&Abbrechen");
  EXPECT_EQ(button->toolTip().toStdString(), "Schlie\xC3\x9F" "en ohne Speichern");
}

}  // namespace
}  // namespace qv
