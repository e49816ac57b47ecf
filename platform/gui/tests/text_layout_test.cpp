/*
 * Checks LayoutText against positions worked out by hand, in a table of texts and flags. The
 * fixture switches the fixed metrics on before a measure is made, so the expected numbers do not
 * depend on the installed fonts. Each case states the lines with their position and accelerator
 * index, the extent and the result.
 */
#include "platform/gui/text_layout.h"

#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Fixed metrics with a 10-pixel font: every character 5 pixels wide, lines 10 pixels high.
class TextLayoutTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }

  TTextLayout Layout(const std::string& text, TRect rect, unsigned flags) {
    TFont font;
    // This gives a pixel size of 10, and the fixed character width follows as (10 + 1) / 2 = 5.
    font.Height = -10;
    return LayoutText(QString::fromStdString(text), rect, flags, TTextMeasure(font));
  }

  // A measure picks its mode when it is constructed, so this has to exist before Layout() makes
  // one. As a member it lasts for the whole test and then restores the previous mode.
  ScopedFixedFontMetrics fixed_;
};

struct LineExpectation {
  std::string text;
  int x, y, prefix;
};

struct LayoutCase {
  const char* name;
  std::string text;
  unsigned flags;
  std::vector<LineExpectation> lines;
  TRect extent;
  int result;
};

TEST_F(TextLayoutTest, LaysOutByTheFlags) {
  const TRect box{10, 20, 60, 60};  // 50 wide: ten characters
  // "abc" is 15 wide, so centred it starts at 10 + (50 - 15) / 2 = 27 and right-aligned at 60 - 15
  // = 45. Centred vertically its line starts at 20 + (40 - 10) / 2 = 35. "fourfivesix" is 55 wide
  // and stays whole, which takes the extent to 65, past the box.
  const LayoutCase cases[] = {
      {"left", "abc", DT_LEFT, {{"abc", 10, 20, -1}}, {10, 20, 25, 30}, 10},
      {"centre", "abc", DT_CENTER, {{"abc", 27, 20, -1}}, {10, 20, 25, 30}, 10},
      {"right", "abc", DT_RIGHT, {{"abc", 45, 20, -1}}, {10, 20, 25, 30}, 10},
      {"vertical centre", "abc", DT_SINGLELINE | DT_VCENTER, {{"abc", 10, 35, -1}}, {10, 20, 25, 30}, 25},
      {"line breaks", "ab\r\ncd\nef\n", DT_LEFT, {{"ab", 10, 20, -1}, {"cd", 10, 30, -1}, {"ef", 10, 40, -1}}, {10, 20, 20, 50}, 30},
      {"single line keeps breaks out", "ab\ncd", DT_SINGLELINE, {{"ab\ncd", 10, 20, -1}}, {10, 20, 35, 30}, 10},
      {"word break", "one two three fourfivesix", DT_WORDBREAK,
       {{"one two", 10, 20, -1}, {"three", 10, 30, -1}, {"fourfivesix", 10, 40, -1}}, {10, 20, 65, 50}, 30},
      {"word break centred", "aaaa bbbb cc", DT_WORDBREAK | DT_CENTER, {{"aaaa bbbb", 12, 20, -1}, {"cc", 30, 30, -1}}, {10, 20, 55, 40}, 20},
      {"accelerator", "&Save && go", DT_LEFT, {{"Save & go", 10, 20, 0}}, {10, 20, 55, 30}, 10},
      {"no prefix", "&Save", DT_NOPREFIX, {{"&Save", 10, 20, -1}}, {10, 20, 35, 30}, 10},
      {"end ellipsis", "Programmzeitschrift", DT_SINGLELINE | DT_END_ELLIPSIS, {{"Program...", 10, 20, -1}}, {10, 20, 60, 30}, 10},
      {"ellipsis drops a cut accelerator", "Programmzeitschri&ft", DT_SINGLELINE | DT_END_ELLIPSIS, {{"Program...", 10, 20, -1}}, {10, 20, 60, 30}, 10},
      {"tabs", "a\tb", DT_EXPANDTABS, {{"a       b", 10, 20, -1}}, {10, 20, 55, 30}, 10},
      {"empty", "", DT_LEFT, {}, {10, 20, 10, 20}, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TTextLayout layout = Layout(c.text, box, c.flags);
    // The loop below indexes both lists, so a different number of lines ends the test here.
    ASSERT_EQ(layout.Lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(layout.Lines[i].Text.toStdString(), c.lines[i].text);
      EXPECT_EQ(layout.Lines[i].X, c.lines[i].x);
      EXPECT_EQ(layout.Lines[i].Y, c.lines[i].y);
      EXPECT_EQ(layout.Lines[i].PrefixIndex, c.lines[i].prefix);
    }
    EXPECT_EQ(layout.Extent, c.extent);
    EXPECT_EQ(layout.Result, c.result);
  }
}

TEST_F(TextLayoutTest, EllipsisAloneWhenNothingElseFits) {
  // 12 pixels hold two characters, so even the 15-pixel ellipsis is too wide; the whole word is
  // dropped and the dots are still shown.
  const TTextLayout layout = Layout("Sendung", {0, 0, 12, 10}, DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(layout.Lines.size(), 1u);
  EXPECT_EQ(layout.Lines[0].Text.toStdString(), "...");
}

}  // namespace
}  // namespace qv
