/*
 * Tests a dot matrix display: how its size follows from the character count, which dots light up,
 * which area is repainted, and how lines are padded and scrolled. MakeClock sets up the 1 x 1
 * pixel display and CellDots reads a character back from a rendered image as rows of 0 and 1,
 * using the same spacing values as the control. Repaint tests install an event filter and let
 * pending events run before they start to record. Refused settings go to a fake message box, whose
 * list the tests read instead of a dialog waiting for an answer.
 */
#include "ui/controls/lcd_screen.h"

#include "foundation/graphics/color_math.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>

#include <vector>

namespace qv {
namespace {

class LCDScreenTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();
  TFakeMessageBox messages;
  ScopedService<TMessageBox> installed{messages};
};

// The main window's clock.
void MakeClock(TLCDScreen& lcd) {
  lcd.SetPixelSize(TPixelSize::pix1x1);
  lcd.SetBorderStyle(TLCDBorder::bsNone);
  lcd.SetColor(clBlack);
  lcd.SetPixelOff(0x3A3A3A);
  lcd.SetPixelOn(0xBBEDFD);
  lcd.show();
  // Eleven cells of 9 pixels, ten gaps of 1, a border space of 3 on either side and 2 more for the
  // edges: 99 + 10 + 6 + 2 = 117. In height, 13 + 6 + 2 = 21.
  lcd.resize(117, 21);
}

// The lit dots of one character cell of a 1 x 1 display, as "1"/"0" rows.
std::string CellDots(const QImage& image, const TLCDScreen& lcd, int cell, int rows, int cols) {
  std::string dots;
  // A dot is one pixel followed by a gap of one, so five columns take 5 * 2 - 1 = 9 pixels. With a
  // spacing of 1 and a border space of 3, cell 5 starts at 4 + 5 * 10 = 54. There is no term for
  // lines: this reads the first line of a 1 x 1 display.
  const int x0 = lcd.BorderSpace() + 1 + cell * (cols * 2 - 1 + lcd.CharSpacing());
  const int y0 = lcd.BorderSpace() + 1;
  for (int r = 0; r < rows; ++r) {
    if (r) dots += ' ';
    for (int c = 0; c < cols; ++c) dots += SamplePixel(image, x0 + 2 * c, y0 + 2 * r) == lcd.LitColour() ? '1' : '0';
  }
  return dots;
}

TEST_F(LCDScreenTest, ClockSizeGivesElevenCharactersAndSnapsBack) {
  TLCDScreen lcd;
  MakeClock(lcd);
  EXPECT_EQ(lcd.NoOfChars(), 11);
  EXPECT_EQ(lcd.NoOfLines(), 1);
  EXPECT_EQ(lcd.width(), 117);
  EXPECT_EQ(lcd.height(), 21);
  // A twelfth character needs 10 more pixels, so 122 still holds eleven and the width falls back
  // to 117; 127 is exactly enough for twelve.
  lcd.resize(122, 21);
  EXPECT_EQ(lcd.NoOfChars(), 11);
  EXPECT_EQ(lcd.width(), 117);
  lcd.resize(127, 21);
  EXPECT_EQ(lcd.NoOfChars(), 12);
  EXPECT_EQ(lcd.width(), 127);
}

// The bounding rectangles of the paints the display gets.
class TPaintRecorder : public QObject {
public:
  std::vector<QRect> rects;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    // Returning false passes the event on; with true the display would no longer paint itself.
    return false;
  }
};

TEST_F(LCDScreenTest, ANewTextRepaintsTheCellsThatChangedAndANewSizeAll) {
  TLCDScreen lcd;
  MakeClock(lcd);
  lcd.SetLines({"   12:34   "});
  // Lets the first paints finish before the recorder is installed; otherwise they would be counted
  // for the next text.
  QApplication::processEvents();
  TPaintRecorder paints;
  lcd.installEventFilter(&paints);
  lcd.SetLines({"   12 34   "});
  QApplication::processEvents();
  ASSERT_EQ(paints.rects.size(), 1u);
  // The colon is character 5 of the text, so its cell starts at x 54, y 4.
  const QPoint colon(lcd.BorderSpace() + 1 + 5 * (9 + lcd.CharSpacing()), lcd.BorderSpace() + 1);
  // A 5 x 7 cell covers 5 * 2 - 1 by 7 * 2 - 1 pixels. A larger rectangle means that unchanged
  // neighbours were painted as well.
  EXPECT_EQ(paints.rects[0], QRect(colon, QSize(9, 13)));
  EXPECT_EQ(CellDots(RenderWidget(lcd), lcd, 5, 7, 5), "00000 00000 00000 00000 00000 00000 00000") << "the colon went out";

  paints.rects.clear();
  lcd.SetLines({"   12 34   "});
  QApplication::processEvents();
  EXPECT_TRUE(paints.rects.empty()) << "the same text again";

  lcd.SetNoOfChars(12);
  QApplication::processEvents();
  ASSERT_FALSE(paints.rects.empty());
  // The new count also resizes the control, which can bring more than one paint; the last one has
  // to cover everything.
  EXPECT_EQ(paints.rects.back(), lcd.rect());
}

TEST_F(LCDScreenTest, ACellRepaintLeavesWhatLiesBehindTheDisplay) {
  QWidget behind;
  behind.resize(160, 60);
  TLCDScreen lcd(&behind);
  MakeClock(lcd);
  lcd.move(20, 20);
  behind.show();
  lcd.SetLines({"   12:34   "});
  QApplication::processEvents();
  TPaintRecorder behindPaints, paints;
  // Qt paints the parent under a child that does not declare itself opaque. A paint recorded here
  // would mean that each tick of the clock also redraws the window behind it.
  behind.installEventFilter(&behindPaints);
  lcd.installEventFilter(&paints);
  lcd.SetLines({"   12 34   "});
  QApplication::processEvents();
  EXPECT_EQ(paints.rects.size(), 1u);
  EXPECT_TRUE(behindPaints.rects.empty());
}

TEST_F(LCDScreenTest, ClockShowsTheTimeInTheDigitPatterns) {
  TLCDScreen lcd;
  MakeClock(lcd);
  lcd.SetLines({"  12:34:56"});
  const QImage image = RenderControl(lcd);
  SaveSnapshot(image, "lcd_clock");
  // Cell 2 holds "1", cell 4 ":"; the dots of 1 x 1 pixels sit 2 pixels apart.
  EXPECT_EQ(CellDots(image, lcd, 2, 7, 5), "00100 01100 00100 00100 00100 00100 01110");
  EXPECT_EQ(CellDots(image, lcd, 4, 7, 5), "00000 01100 01100 00000 01100 01100 00000");
  EXPECT_EQ(CellDots(image, lcd, 0, 7, 5), "00000 00000 00000 00000 00000 00000 00000");
  // Pixel 4,4 is the first dot of the blank cell 0 and shows the unlit colour; its neighbour at x
  // 5 is the gap between dots and shows the background.
  EXPECT_EQ(SamplePixel(image, 4, 4), 0x3A3A3A);
  EXPECT_EQ(SamplePixel(image, 5, 4), clBlack);
}

TEST_F(LCDScreenTest, DigitsAndColonAreTheSameInTheThreeSmallFonts) {
  TLCDScreen lcd;
  lcd.SetPixelSize(TPixelSize::pix1x1);
  lcd.SetBorderStyle(TLCDBorder::bsNone);
  lcd.SetLines({"0123456789:"});
  lcd.SetNoOfChars(11);
  // Drawn with the font a new display starts with. Comparing whole images also catches a
  // difference in cell size or spacing.
  const QImage reference = RenderControl(lcd);
  for (TDotMatrix font : {TDotMatrix::Hitachi, TDotMatrix::dos5x7}) {
    lcd.SetDotMatrix(font);
    EXPECT_EQ(RenderControl(lcd), reference) << static_cast<int>(font);
  }
}

TEST_F(LCDScreenTest, UmlautsLightWhereTheFontCoversThem) {
  TLCDScreen lcd;
  lcd.SetPixelSize(TPixelSize::pix1x1);
  lcd.SetBorderStyle(TLCDBorder::bsNone);
  lcd.SetNoOfChars(8);
  // In UTF-8 each of these characters takes two bytes but must fill one cell, or the cell numbers
  // below would not match.
  lcd.SetLines({"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00C7"});  // ÄÖÜäöüßÇ
  const std::string bigA = "01010 01110 10001 10001 11111 10001 10001";
  const std::string smallA = "01010 00000 01110 00001 01111 10001 01111";
  struct Case {
    TDotMatrix font;
    const char* name;
    std::string lit;  // per cell: 1 lit, 0 blank
  };
  // In "11100011" the three capitals, the sharp s and the C with cedilla are lit, and the three
  // small umlauts stay blank.
  for (const Case& c : {Case{TDotMatrix::mat5x7, "mat5x7", "00000000"}, Case{TDotMatrix::mat9x12, "mat9x12", "00000000"},
                        Case{TDotMatrix::Hitachi, "Hitachi", "11100011"}, Case{TDotMatrix::Hitachi2, "Hitachi2", "11100011"},
                        Case{TDotMatrix::dos5x7, "dos5x7", "11111111"}}) {
    lcd.SetDotMatrix(c.font);
    const QImage image = RenderControl(lcd);
    // The cell size changes with the font: nine columns make a cell 17 pixels wide instead of 9,
    // so CellDots needs the right counts to find cell 1 and those after it.
    const TDotMatrixSize size = DotMatrixSize(c.font);
    for (int cell = 0; cell < 8; ++cell) {
      const std::string dots = CellDots(image, lcd, cell, size.Rows, size.Cols);
      EXPECT_EQ(dots.find('1') != std::string::npos, c.lit[static_cast<std::size_t>(cell)] == '1')
          << c.name << " cell " << cell << ": " << dots;
    }
    if (c.font == TDotMatrix::dos5x7) {
      SaveSnapshot(image, "lcd_umlauts");
      EXPECT_EQ(CellDots(image, lcd, 0, 7, 5), bigA);
      EXPECT_EQ(CellDots(image, lcd, 3, 7, 5), smallA);
    }
  }
  // The 5 x 10 font hangs the cedilla below the line.
  lcd.SetDotMatrix(TDotMatrix::Hitachi2);
  EXPECT_EQ(CellDots(RenderControl(lcd), lcd, 7, 10, 5),
            "01110 10001 10000 10000 10000 10001 01110 00100 01000 00000");
}

TEST_F(LCDScreenTest, LinesArePaddedOrCutToTheCharacters) {
  TLCDScreen lcd;
  lcd.SetPixelSize(TPixelSize::pix1x1);
  lcd.SetNoOfChars(4);
  lcd.SetNoOfLines(2);
  lcd.SetLines({"ab", "abcdefg"});
  // The short line is filled up to four characters. The long one keeps its full text plus a space;
  // it is the drawing that stops at four.
  EXPECT_EQ(lcd.WorkLines(), (std::vector<std::string>{"ab  ", "abcdefg "}));
  // Line 2 shows "abcd" only: the display stays four characters wide.
  EXPECT_EQ(lcd.width(), 3 * 1 + 6 + 4 * 9 + 2);
  // One pixel between the two lines, twice the border space of 3, two lines of 13 and 2 for the
  // edges: 35.
  EXPECT_EQ(lcd.height(), 1 + 6 + 2 * 13 + 2);
}

TEST_F(LCDScreenTest, IntensityMixesTheLitColour) {
  TLCDScreen lcd;
  EXPECT_EQ(lcd.Intensity(), 100);
  EXPECT_EQ(lcd.LitColour(), clBlack);
  lcd.SetPixelOff(0x808080);
  lcd.SetPixelOn(0x00FF00);
  lcd.SetIntensity(50);
  EXPECT_EQ(lcd.LitColour(), BlendColors(0x808080, 0x00FF00, 50));
  // Halfway per channel: 0x80 to 0x00 gives 0x40, and 0x80 to 0xFF gives 191.5, cut to 0xBF.
  EXPECT_EQ(lcd.LitColour(), 0x40BF40);
  // Values above 100 are held at 100, which is the pure PixelOn colour.
  lcd.SetIntensity(180);
  EXPECT_EQ(lcd.Intensity(), 100);
  EXPECT_EQ(lcd.LitColour(), 0x00FF00);
}

TEST_F(LCDScreenTest, BadSizesAreRefusedWithAMessage) {
  TLCDScreen lcd;
  // With a preset pixel size the width is fixed, so this is ignored without a message. Setting
  // pixCustom first is what makes the setters below check their values.
  lcd.SetPixelWidth(3);
  EXPECT_EQ(lcd.PixelWidth(), 2);
  lcd.SetPixelSize(TPixelSize::pixCustom);
  lcd.SetPixelWidth(0);
  lcd.SetPixelHeight(0);
  lcd.SetNoOfChars(0);
  lcd.SetNoOfLines(0);
  EXPECT_EQ(lcd.PixelWidth(), 2);
  EXPECT_EQ(lcd.PixelHeight(), 2);
  EXPECT_EQ(lcd.NoOfChars(), 10);
  EXPECT_EQ(lcd.NoOfLines(), 1);
  // Four refusals, four messages: the ignored width of 3 at the start adds none, and each refused
  // setter leaves the old value in place.
  ASSERT_EQ(messages.shown.size(), 4u);
  EXPECT_EQ(messages.shown[0].text, "Display pixel width must be 1 or greater!");
  EXPECT_EQ(messages.shown[1].text, "Display pixel height must be 1 or greate!");
  EXPECT_EQ(messages.shown[2].text, "Display needs at least one character!");
  EXPECT_EQ(messages.shown[3].text, "Display needs at least one line!");
  lcd.SetPixelWidth(3);
  EXPECT_EQ(lcd.PixelWidth(), 3);
  // Five dots of 3 pixels and four gaps make a cell of 19: 9 + 6 + 190 + 2 = 207.
  EXPECT_EQ(lcd.width(), 9 * 1 + 6 + 10 * (5 * 3 + 4) + 2);
}

TEST_F(LCDScreenTest, FramesAndDisabledDisplay) {
  TLCDScreen lcd;
  lcd.SetLines({"88"});
  // Taken once before the loop, so the edge samples rely on the frame style not changing the size.
  const int w = lcd.width(), h = lcd.height();
  struct Case {
    TLCDBorder style;
    TColor rightBottom, topLeft;
  };
  for (const Case c : {Case{TLCDBorder::bsRaised, clBtnHighlight, clBtnShadow}, Case{TLCDBorder::bsLowered, clBtnShadow, clBtnHighlight},
                       Case{TLCDBorder::bsSingle, clRed, clRed}}) {
    lcd.SetBorderColor(clRed);
    lcd.SetBorderStyle(c.style);
    const QImage image = RenderControl(lcd);
    // System colours such as clBtnShadow stand for a theme entry and have to be resolved before
    // they can equal a pixel.
    EXPECT_EQ(SamplePixel(image, w - 1, h / 2), ColorToRGB(c.rightBottom));
    EXPECT_EQ(SamplePixel(image, w / 2, h - 1), ColorToRGB(c.rightBottom));
    EXPECT_EQ(SamplePixel(image, 0, h / 2), ColorToRGB(c.topLeft));
    EXPECT_EQ(SamplePixel(image, w / 2, 0), ColorToRGB(c.topLeft));
  }
  lcd.setEnabled(false);
  const QImage disabled = RenderControl(lcd);
  // Leaves out the outermost pixel, which belongs to the frame. ASSERT stops at the first wrong
  // pixel instead of reporting thousands.
  for (int x = 1; x < w - 1; ++x)
    for (int y = 1; y < h - 1; ++y) ASSERT_EQ(SamplePixel(disabled, x, y), clSilver) << x << "," << y;
}

TEST_F(LCDScreenTest, ScrollingRotatesByWholeCharacters) {
  TLCDScreen lcd;
  lcd.SetNoOfChars(5);
  lcd.SetNoOfLines(2);
  // Negative steps move the text to the left: "abc  " becomes "bc  a" after one tick.
  lcd.SetScrollHorz(-1);
  lcd.SetLines({"abc", "de"});
  lcd.SetScrollActive(true);
  EXPECT_EQ(lcd.WorkLines(), (std::vector<std::string>{"abc  ", "de   "}));
  // Called directly, so the steps do not depend on a running timer.
  lcd.ScrollTick();
  EXPECT_EQ(lcd.WorkLines(), (std::vector<std::string>{"bc  a", "e   d"}));
  EXPECT_EQ(lcd.HorzPos(), -1);

  // In this mode the lines share one length and turn together. Changing the mode also starts again
  // from the unrotated text.
  lcd.SetScrollMode(TScrollMode::smDependant);
  // Longest of 5 characters and the trimmed lines, a space, a display width.
  const std::vector<std::string> together{"abc        ", "de         "};
  // 5 + 1 + 5 = 11 characters for both lines.
  EXPECT_EQ(lcd.WorkLines(), together);
  lcd.ScrollTick();
  EXPECT_EQ(lcd.WorkLines(), (std::vector<std::string>{"bc        a", "e         d"}));
  // With the tick above this makes 11 steps, a full turn of the 11 characters.
  for (int i = 0; i < 10; ++i) lcd.ScrollTick();
  EXPECT_EQ(lcd.WorkLines(), together);

  // Back to 0 from a start position, then the event and no further steps.
  lcd.SetScrollHorz(-1);
  lcd.SetScrollToZero(true);
  lcd.SetStartHorz(2);
  EXPECT_EQ(lcd.WorkLines()[0], "  abc      ");
  int reached = 0;
  lcd.OnZeroReached = [&] { ++reached; };
  // Two ticks lead from 2 to 0; the other two have to change nothing and must not fire the event
  // again.
  for (int i = 0; i < 4; ++i) lcd.ScrollTick();
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(lcd.HorzPos(), 0);
  EXPECT_EQ(lcd.WorkLines()[0], "abc        ");
  lcd.SetScrollActive(false);
}

TEST_F(LCDScreenTest, EveryFontAndDotShapeDrawsTheClockText) {
  TLCDScreen lcd;
  lcd.SetColor(0x203020);
  lcd.SetPixelOff(0x304530);
  lcd.SetPixelOn(0x40FF40);
  lcd.SetNoOfChars(12);
  lcd.SetLines({"Mo 12:34 min"});
  struct Case {
    TDotMatrix font;
    TPixelSize size;
    TPixelShape shape;
    const char* name;
  };
  for (const Case c : {Case{TDotMatrix::mat5x7, TPixelSize::pix2x2, TPixelShape::psSquare, "lcd_5x7_square"},
                       Case{TDotMatrix::mat5x8, TPixelSize::pix2x2, TPixelShape::psSquare, "lcd_5x8"},
                       Case{TDotMatrix::mat7x9, TPixelSize::pix2x2, TPixelShape::psSquare, "lcd_7x9"},
                       Case{TDotMatrix::mat9x12, TPixelSize::pix2x2, TPixelShape::psSquare, "lcd_9x12"},
                       Case{TDotMatrix::Hitachi2, TPixelSize::pix3x3, TPixelShape::psShaped, "lcd_hitachi2_shaped"},
                       Case{TDotMatrix::dos5x7, TPixelSize::pix4x4, TPixelShape::psRound, "lcd_dos_round"}}) {
    // The same display runs through all cases, so each change of font or dot size has to lay it
    // out anew; the loops below take their bounds from the new image.
    lcd.SetDotMatrix(c.font);
    lcd.SetPixelSize(c.size);
    lcd.SetPixelShape(c.shape);
    const QImage image = RenderControl(lcd);
    SaveSnapshot(image, c.name);
    int lit = 0;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y) lit += SamplePixel(image, x, y) == lcd.LitColour();
    // A loose lower limit that shows lit dots are there in the exact colour; the shapes themselves
    // are left to the snapshot.
    EXPECT_GT(lit, 40) << c.name;
  }
}

}  // namespace
}  // namespace qv
