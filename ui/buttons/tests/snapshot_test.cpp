// Pictures of the controls as the program's windows show them, with the real fonts, for people
// to look at (written when QV_SNAPSHOT_DIR is set); they check only what the fonts cannot move.
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"

#include "foundation/graphics/color_math.h"
#include "ui/buttons/adjust_luma.h"
#include "ui/buttons/tests/button_test_support.h"

#include <QPainter>

namespace qv {
namespace {

// Unlike GuiTest, this fixture installs no fixed font metrics, so text widths depend on the fonts
// at hand; the checks sample bevels, faces and backgrounds rather than caption pixels.
class SnapshotTest : public ::testing::Test {
protected:
  QApplication& app_ = TestApplication();
  TFakeApplicationState active_;
  // Declared after active_, which it refers to, so that it is destroyed first.
  ScopedService<TApplicationState> install_{active_};
};

TEST_F(SnapshotTest, ButtonRow) {
  QWidget row;
  row.resize(360, 40);
  const char* captions[] = {"&OK", "Abbrechen", "Hilfe", "Hinweis"};
  const TMemoralStyle styles[] = {TMemoralStyle::msSimple, TMemoralStyle::msXP, TMemoralStyle::msPiped,
                                  TMemoralStyle::msGradient};
  std::vector<TSpeedButton97*> buttons;
  for (int i = 0; i < 4; ++i) {
    auto* button = new TSpeedButton97(&row);
    // Left edges fall at 8, 96, 184 and 272; the last button ends at 352 of 360.
    button->setGeometry(8 + i * 88, 8, 80, 24);
    button->SetCaption(captions[i]);
    button->SetMemoralStyle(styles[i]);
    button->SetColor1(clWhite);
    buttons.push_back(button);
  }
  buttons[1]->MouseEnter();
  const QImage image = RenderWidget(row);
  SaveSnapshot(image, "speed_button_row");
  EXPECT_EQ(SamplePixel(image, 8 + 40, 8), AdjustLuma(clBtnFace, 210));  // the raised bevel
  // Only one button is hot at a time across all windows, so the test gives that state back before
  // it ends.
  buttons[1]->MouseLeave();
}

// The skinned look: a five-cell skin strip stretched in three slices behind the caption.
TEST_F(SnapshotTest, SkinnedButtons) {
  const TColor frame = JoinRGB(40, 70, 120), face = JoinRGB(90, 140, 200), key = clFuchsia;
  QImage strip(5 * 24, 22, QImage::Format_ARGB32);
  strip.fill(ToQRgb(key));
  QPainter painter(&strip);
  const TColor faces[] = {face, JoinRGB(150, 150, 150), JoinRGB(60, 100, 160), JoinRGB(70, 110, 170),
                          JoinRGB(120, 170, 230)};
  for (int cell = 0; cell < 5; ++cell) {
    // Each 24 x 22 cell keeps one pixel of key colour all round, then two pixels of frame, then
    // the face from 3 to 20 across and 3 to 18 down.
    painter.fillRect(QRect(cell * 24 + 1, 1, 22, 20), ToQColor(frame));
    painter.fillRect(QRect(cell * 24 + 3, 3, 18, 16), ToQColor(faces[cell]));
  }
  painter.end();
  QWidget row;
  row.resize(330, 40);
  std::vector<TSpeedButton97*> buttons;
  const char* captions[] = {"Suchen", "Drucken", "Speichern"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new TSpeedButton97(&row);
    // The height equals the cell's 22, so only the width is stretched, from 24 to 95.
    button->setGeometry(10 + i * 105, 9, 95, 22);
    button->SetExtMemGlyph(ShortPictureStream(strip));
    button->SetNumGlyphs(5);
    button->SetStrechedGlyph(true);
    button->SetLayout(TExtendedButtonLayout::blGlyphBehind);
    button->SetBevelstyle(TBeveled::beNever);
    button->SetOpaque(false);
    TFont font;
    font.Color = clWhite;
    font.Style = fsBold;
    button->SetFont(font);
    button->SetCaption(captions[i]);
    buttons.push_back(button);
  }
  buttons[1]->MouseEnter();
  buttons[2]->setEnabled(false);
  const QImage image = RenderWidget(row);
  SaveSnapshot(image, "speed_button_skinned");
  // Five pixels in lies past the margin and frame (3 pixels) and within the left third of the cell
  // (8 pixels), which keeps its width.
  EXPECT_EQ(SamplePixel(image, 10 + 5, 9 + 5), face);
  EXPECT_EQ(SamplePixel(image, 10 + 105 + 5, 9 + 5), faces[4]);
  EXPECT_EQ(SamplePixel(image, 10, 9), SamplePixel(image, 0, 0));  // the key colour is see-through
  buttons[1]->MouseLeave();
}

// The time-zone note of the options window: a dark blue-grey band at alpha 30, border 16.
TEST_F(SnapshotTest, TimeZoneNote) {
  QWidget page;
  page.resize(320, 90);
  page.setAutoFillBackground(true);
  auto* note = new TTranspLabel(&page);
  note->move(10, 10);
  note->SetBackGroundColor(JoinRGB(40, 50, 80));
  note->SetBackGroundAlphaValue(30);
  note->SetBackGroundBorderSize(16);
  note->SetCaption("Alle Zeiten in mitteleurop\xC3\xA4ischer Zeit");
  const QImage image = RenderWidget(page);
  SaveSnapshot(image, "transp_label_time_zone");
  // The first point lies outside the note, which starts at 10, 10; the second is two pixels inside
  // it, within the 16-pixel border.
  const TColor under = SamplePixel(image, 5, 5), band = SamplePixel(image, 12, 12);
  EXPECT_NE(band, under);
  // Alpha 30 of 255 leaves 225 parts of the page: a red of 240 underneath gives (240 * 225 + 40 *
  // 30) / 255, about 216.5, and the tolerance of 1 takes up the rounding.
  EXPECT_NEAR(SplitRGB(band).R, (SplitRGB(under).R * 225 + 40 * 30) / 255.0, 1);
}

}  // namespace
}  // namespace qv
