#include "grid/drawing/grid_texts.h"
#include "grid/drawing/search_terms.h"
#include "grid/drawing/text_block.h"
#include "grid/drawing/text_cut.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

constexpr TColor Ink = 0x202020;

// Fixed metrics with a 10-pixel font: every character is a 5 x 10 box in its colour, blanks
// stay empty, so the colour at a character's place tells what was drawn there.
class GridTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    canvas().Font.Height = -10;
  }
  TCanvas& canvas() { return bitmap_.Canvas(); }
  // The colour in the middle of character cell `index` of the line at y.
  TColor CharAt(int x0, int y, int index) { return canvas().Pixel(x0 + index * 5 + 2, y + 5); }
  std::string Row(int x0, int y, int count) {
    std::string row;
    for (int i = 0; i < count; ++i) {
      const TColor c = CharAt(x0, y, i);
      row += c == clWhite ? '.' : c == clRed ? 'R' : c == Ink ? 'x' : '?';
    }
    return row;
  }

  ScopedFixedFontMetrics fixed_;
  TBitmap bitmap_{200, 120, 24};
};

TEST_F(GridTextTest, GridTextFallsBackOnTheBuiltInGermanTexts) {
  EXPECT_EQ(GridText({}, TextUntil), "bis");
  EXPECT_EQ(GridText({}, TextTimeFormat), "hh\":\"nn");
  EXPECT_EQ(GridText({}, TextAgeAdvice), "Altersempfehlung: ab %d Jahre");
  EXPECT_EQ(GridText({}, 4711), "");
  // A bound hook has the last word, even with an empty text.
  EXPECT_EQ(GridText([](int, std::string& text) { text = ""; }, TextUntil), "");
  EXPECT_EQ(GridText([](int id, std::string& text) { text = std::to_string(id); }, TextToday), "114010041");
}

TEST_F(GridTextTest, DrawTextCutFitsOrCutsWithAnEllipsis) {
  struct Case {
    int maxWidth;
    const char* text;
    bool fits;
    const char* row;  // the first 8 character cells
  } cases[] = {
      {40, "abcd", true, "xxxx...."},
      {20, "abcd", true, "xxxx...."},
      {25, "abcdef", false, "xxxxx..."},  // "ab..." is 25 wide
      {3, "abcd", false, "xxx....."},    // narrower than one letter and "...": "..." alone
      {40, "ab\r\ncd", true, "xxxx...."},  // line breaks are not drawn
  };
  for (const Case& c : cases) {
    canvas().Brush = {clWhite, TBrushStyle::bsSolid};
    canvas().FillRect({0, 0, 200, 20});
    EXPECT_EQ(DrawTextCut(canvas(), 0, 0, c.maxWidth, c.text, Ink), c.fits) << c.maxWidth << " " << c.text;
    EXPECT_EQ(Row(0, 0, 8), c.row) << c.maxWidth << " " << c.text;
    EXPECT_EQ(canvas().Brush.Style, TBrushStyle::bsSolid);
  }
}

TEST_F(GridTextTest, DrawTextCutHighlightsTheFirstOccurrenceOnItsOwnLetters) {
  // Without exact matching a lower-case term finds its capitalised occurrence; only the first
  // occurrence of each term is drawn red, with the text's own letters.
  const std::vector<std::string> terms = {"tor", "ZZ"};
  EXPECT_TRUE(DrawTextCut(canvas(), 0, 0, 200, "Das Tor", Ink, terms, false));
  EXPECT_EQ(Row(0, 0, 8), "xxx.RRR.");
  // Line breaks before the term do not shift the highlight off its letters.
  EXPECT_TRUE(DrawTextCut(canvas(), 0, 20, 200, "Der\r\nTor", Ink, terms, false));
  EXPECT_EQ(Row(0, 20, 7), "xxxRRR.");
  // Exact matching keeps the case apart.
  const std::vector<std::string> exact = {"Tor"};
  DrawTextCut(canvas(), 0, 40, 200, "Tatort Tor", Ink, exact, true);
  EXPECT_EQ(Row(0, 40, 11), "xxxxxx.RRR.");
  // A term beyond the cut is not drawn over the ellipsis.
  const std::vector<std::string> late = {"ende"};
  EXPECT_FALSE(DrawTextCut(canvas(), 0, 60, 40, "Anfang und Ende", Ink, late, false));
  EXPECT_EQ(Row(0, 60, 9), "xxxxxxxx.");
  SaveSnapshot(bitmap_.Image(), "grid_text_cut");
}

TEST_F(GridTextTest, DrawTextBlockWrapsAtBlanksAndLineBreaksAndMeasuresWithoutDrawing) {
  const std::string text = "eins zwei drei\r\nvier";
  TTextBlock block{{0, 0, 50, 100}, {}, true, false};
  // 10 characters a line: "eins zwei " | "drei" (CR LF) | "vier"
  EXPECT_EQ(DrawTextBlock(canvas(), block, text), 30);
  EXPECT_EQ(canvas().Pixel(2, 5), clWhite);
  block.MeasureOnly = false;
  canvas().Font.Color = Ink;
  EXPECT_EQ(DrawTextBlock(canvas(), block, text), 30);
  EXPECT_EQ(Row(0, 0, 10), "xxxx.xxxx.");
  EXPECT_EQ(Row(0, 10, 6), "xxxx..");
  EXPECT_EQ(Row(0, 20, 6), "xxxx..");
  // The obstacle: lines above its bottom start at its right edge; the height reaches its bottom.
  canvas().Brush.Color = clWhite;
  canvas().FillRect({0, 0, 200, 120});
  block = {{0, 0, 60, 100}, {0, 0, 30, 15}, false, true};
  EXPECT_EQ(DrawTextBlock(canvas(), block, "ab cd ef gh"), 20);
  EXPECT_EQ(Row(30, 0, 6), "xx.xx.");  // 6 characters beside the obstacle
  EXPECT_EQ(Row(30, 10, 6), "xx.xx.");
  EXPECT_EQ(DrawTextBlock(canvas(), {{0, 0, 60, 100}, {0, 0, 30, 45}, true, true}, "abc"), 45);
}

TEST_F(GridTextTest, DrawTextBlockDrawsATextShorterThanThreeCharacters) {
  // Lines too narrow for three characters stay empty, but a short text that fits is drawn
  // (it would otherwise push the line on to the end of the area, 32000 pixels when measuring).
  canvas().Font.Color = Ink;
  EXPECT_EQ(DrawTextBlock(canvas(), {{0, 0, 50, 100}, {}, true, false}, "ab"), 10);
  EXPECT_EQ(DrawTextBlock(canvas(), {{0, 0, 50, 100}, {}, false, false}, "-"), 10);
  EXPECT_EQ(Row(0, 0, 2), "x.");
  // Two characters of room: the lines are skipped to the area's end.
  EXPECT_EQ(DrawTextBlock(canvas(), {{0, 0, 10, 100}, {}, false, false}, "abcdef"), 90);
}

TEST_F(GridTextTest, DrawTextBlockEndsWithAnEllipsisAndHighlightsEveryOccurrence) {
  canvas().Font.Color = Ink;
  // Room for two lines (y < 30 - 10): the second line gets "...".
  TTextBlock block{{0, 0, 50, 30}, {}, false, false};
  const std::vector<std::string> terms = {"ab"};
  EXPECT_EQ(DrawTextBlock(canvas(), block, "xAB ab\r\nyy ab zzzzzz", terms, false), 20);
  EXPECT_EQ(Row(0, 0, 8), "xRR.RR..");
  EXPECT_EQ(Row(0, 10, 10), "xx.RR.xxx.");  // "yy ab " then "..."
  EXPECT_EQ(canvas().Font.Color, Ink);
  SaveSnapshot(bitmap_.Image(), "grid_text_block");
}

// With the platform's font metrics a highlighted line is drawn letter by letter, each at the sum
// of the widths before it, on a clear ground as on a filled one.
TEST(GridTextBlockLetters, HighlightedLinesDrawEveryLetterAtItsMeasuredPlace) {
  TestApplication();
  const std::string text = "Tatort am Abend: Kommissar";
  const std::vector<std::string> terms = {"tat", "kommissar"};
  for (const TBrushStyle ground : {TBrushStyle::bsClear, TBrushStyle::bsSolid}) {
    TBitmap drawn(400, 40, 24), expected(400, 40, 24);
    for (TBitmap* bitmap : {&drawn, &expected}) {
      TCanvas& canvas = bitmap->Canvas();
      canvas.Font.Height = -13;
      canvas.Font.Color = Ink;
      canvas.Brush = {clYellow, ground};
    }
    DrawTextBlock(drawn.Canvas(), {{0, 0, 400, 40}, {}, false, false}, text, terms, false);
    TCanvas& canvas = expected.Canvas();
    const QString letters = QString::fromStdString(text);
    int x = 0;
    for (qsizetype i = 0; i < letters.size(); ++i) {
      const bool marked = i < 3 || i >= 17;
      canvas.Font.Color = marked ? HighlightColor : Ink;
      canvas.TextOut(x, 0, letters.mid(i, 1).toStdString());
      x += canvas.Measure().Width(letters.mid(i, 1));
    }
    EXPECT_EQ(drawn.Image(), expected.Image()) << (ground == TBrushStyle::bsClear ? "clear" : "filled");
  }
}

// With the platform's font metrics the lines break where a walk one character at a time breaks
// them: the longest start that fits, back to its last blank inside a word. Kerned pairs,
// letters beyond Latin-1 and words wider than the line included.
TEST(GridTextBlockLines, LinesBreakWhereAWalkByCharactersBreaksThem) {
  TestApplication();
  const QString text = QString::fromUtf8(
      "Tatort: „Wassermänner“ AVATAR, Toyota und Co. für 12,50 € Eintritt; "
      "Donaudampfschifffahrtsgesellschaftskapitänsmütze Wolf Yvonne LTV Typ "
      "iiiiiiiiiii WWWWWWWW ffi flo Ærø Œuvre „Ende“.");
  for (const bool bold : {false, true}) {
    for (int width = 66; width <= 326; width += 13) {
      TBitmap drawn(width, 700, 24), expected(width, 700, 24);
      for (TBitmap* bitmap : {&drawn, &expected}) {
        TCanvas& canvas = bitmap->Canvas();
        canvas.Font.Height = bold ? -15 : -12;
        if (bold) canvas.Font.Style = fsBold;
        canvas.Font.Color = Ink;
        canvas.Brush.Style = TBrushStyle::bsClear;
      }
      DrawTextBlock(drawn.Canvas(), {{0, 0, width, 700}, {}, false, false}, text.toStdString());

      TCanvas& canvas = expected.Canvas();
      const TTextMeasure measure = canvas.Measure();
      qsizetype pos = 0;
      for (int y = 0; pos < text.size(); y += measure.Height()) {
        while (pos < text.size() && text[pos] == QChar(' ')) ++pos;
        const QStringView rest = QStringView(text).mid(pos);
        qsizetype n = 0;
        while (n < rest.size() && measure.Width(rest.left(n + 1).toString()) <= width) ++n;
        if (n > 0 && n < rest.size() && rest[n - 1] != QChar(' ') && rest[n] != QChar(' ')) {
          const qsizetype blank = rest.left(n - 1).lastIndexOf(QChar(' '));
          if (blank >= 0) n = blank + 1;
        }
        ASSERT_GE(n, 3) << "a line too narrow for the test at width " << width;
        canvas.TextOut(0, y, rest.left(n).toString().toStdString());
        pos += n;
      }
      EXPECT_EQ(drawn.Image(), expected.Image()) << "width " << width << (bold ? " bold" : "");
    }
  }
}

}  // namespace
}  // namespace qv
