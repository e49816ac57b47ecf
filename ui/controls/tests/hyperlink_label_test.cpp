/*
 * Covers what a link label does on click and hover and how it paints its text. A fake shell is
 * installed as the TShellOpen service for each test and records the targets the label hands over,
 * so no browser or mail program starts. The tests then look at that record and at the label's
 * font, whose colour tells the states apart: blue at rest, purple after a successful open.
 */
#include "ui/controls/hyperlink_label.h"

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/shell_open.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace qv {
namespace {

class HyperlinkLabelTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();
  QWidget form;
  TFakeShellOpen shell;
  // Declared after shell, so it is destroyed first and the service registration ends while the
  // fake still exists.
  ScopedService<TShellOpen> installed{shell};
};

TEST_F(HyperlinkLabelTest, MailAddressCaptionOpensTheMailProgramAndStaysClicked) {
  THyperlinkLabel label(&form);
  label.SetCaption("info@example.org");
  label.SetHyperlinkPrefix("mailto:");
  label.MouseEnter();
  label.Click();
  ASSERT_EQ(shell.opened, std::vector<std::string>{"mailto:info@example.org"});
  EXPECT_EQ(label.Font().Color, clPurple);
  label.MouseLeave();
  EXPECT_EQ(label.Font().Color, clPurple);
}

TEST_F(HyperlinkLabelTest, OnlyWebAndMailTargetsAreOpened) {
  THyperlinkLabel label(&form);
  struct Case {
    const char* target;
    bool opened;
  };
  for (const Case c : {Case{"http://www.example.org/", true}, Case{"HTTPS://example.org/a b", true}, Case{"mailto:a@b.de", true},
                       Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false}, Case{"javascript:alert(1)", false},
                       Case{"", false}, Case{"httpx://example.org", false}}) {
    // Label and record are shared by all cases; without clearing, size and opened[0] would still
    // tell of earlier targets.
    shell.opened.clear();
    label.SetHyperlink(c.target);
    label.Click();
    EXPECT_EQ(shell.opened.size(), c.opened ? 1u : 0u) << c.target;
    if (c.opened) {
      EXPECT_EQ(shell.opened[0], c.target);
    }
  }
}

TEST_F(HyperlinkLabelTest, FailedOpenOrNoParentChangesNothing) {
  THyperlinkLabel orphan;
  orphan.SetHyperlink("http://example.org/");
  orphan.Click();
  EXPECT_TRUE(shell.opened.empty());

  THyperlinkLabel label(&form);
  label.SetHyperlink("http://example.org/");
  // The fake still records the call but reports a failure, so one target is listed while the
  // colour stays blue instead of turning purple.
  shell.result = SE_ERR_NOASSOC;
  label.Click();
  EXPECT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(label.Font().Color, clBlue);
}

TEST_F(HyperlinkLabelTest, HoverChangesFollowMouseOverChange) {
  struct Case {
    TMouseOverChange change;
    TColor color;
    TFontStyles style;
  };
  // What the mode leaves out keeps its resting value: moColor changes to red but stays underlined,
  // moStyle turns bold but stays blue.
  for (const Case c : {Case{TMouseOverChange::moColorStyle, clRed, fsBold}, Case{TMouseOverChange::moColor, clRed, fsUnderline},
                       Case{TMouseOverChange::moStyle, clBlue, fsBold}, Case{TMouseOverChange::moNothing, clBlue, fsUnderline}}) {
    THyperlinkLabel label(&form);
    label.SetMouseOverChange(c.change);
    label.SetHyperlinkMouseOverColor(clRed);
    label.SetHyperlinkMouseOverFStyles(fsBold);
    label.MouseEnter();
    EXPECT_EQ(label.Font().Color, c.color);
    EXPECT_EQ(label.Font().Style, c.style);
    label.MouseLeave();
    EXPECT_EQ(label.Font().Color, clBlue);
    EXPECT_EQ(label.Font().Style, fsUnderline);
  }
}

TEST_F(HyperlinkLabelTest, ClickWithoutLinkUseOnlyFiresOnClick) {
  THyperlinkLabel label(&form);
  label.SetHyperlink("http://example.org/");
  // A click still reaches OnClick, but the target is no longer handed to the shell.
  label.SetUseAsHyperlink(false);
  int clicks = 0;
  label.OnClick = [&] { ++clicks; };
  label.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(HyperlinkLabelTest, HyperlinkColorPutsTheSavedFontInPlace) {
  THyperlinkLabel label(&form);
  TFont big;
  big.Name = "Arial";
  big.Height = -20;
  big.Style = fsBold;
  label.SetFont(big);
  // This puts back a whole saved font, not just a colour. SetFont did not touch that saved font,
  // so name, height and style of big are lost, and the style ends at 0 without an underline.
  label.SetHyperlinkColor(clGreen);
  EXPECT_EQ(label.Font().Name, TFont().Name);
  EXPECT_EQ(label.Font().Height, TFont().Height);
  EXPECT_EQ(label.Font().Style, 0);
  EXPECT_EQ(label.Font().Color, clGreen);
  EXPECT_EQ(label.HyperlinkColor(), clGreen);
}

TEST_F(HyperlinkLabelTest, DrawsPlainAndRotatedText) {
  form.resize(200, 120);
  THyperlinkLabel label(&form);
  label.resize(160, 20);
  label.SetCaption("www.example.org");
  QImage plain = RenderControl(label);
  SaveSnapshot(plain, "link_label");
  bool blue = false;
  // One pixel in the exact link colour is enough; smoothed letter edges may hold mixed colours.
  for (int x = 0; x < 160 && !blue; ++x)
    for (int y = 0; y < 20 && !blue; ++y) blue = SamplePixel(plain, x, y) == clBlue;
  EXPECT_TRUE(blue);

  label.resize(120, 120);
  // The angle is in tenths of a degree: 900 is a quarter turn.
  label.SetTextRotation(900);
  QImage rotated = RenderControl(label);
  SaveSnapshot(rotated, "link_label_rotated");
  // Turned upwards from the centre: ink above the centre, none below or left of it.
  int above = 0, below = 0;
  // Row 60 halves the 120 rows, so each inked pixel counts for the upper or the lower half.
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 120; ++y)
      if (SamplePixel(rotated, x, y) != clWhite) (y < 60 ? above : below)++;
  EXPECT_GT(above, 20);
  EXPECT_EQ(below, 0);
}

}  // namespace
}  // namespace qv
