/*
 * Tests the colour set line and the list of sets through TTVBrowserDataSet. The ColorSetLine cases
 * parse text and look at the resulting fields; the ColorSetList cases cover loading several lines,
 * selecting, renaming and passing settings on to registered grids. A recording browser stands in
 * for the grids, and its counters are running totals, so the order of the calls in a test matters.
 */
#include "grid/colors/browser_data_set.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

// Counts what the data set pushes into it.
struct TRecordingBrowser : TDataSetBrowser {
  int colors = 0, resets = 0;
  bool displayOption = false, softMotion = false;
  std::string timeFormat;
  void SetDisplayOption(bool value) override { displayOption = value; }
  void SetUseSoftMotion(bool value) override { softMotion = value; }
  void SetTimeFormat(const std::string& value) override { timeFormat = value; }
  void ApplyColors() override { ++colors; }
  void ResetView() override { ++resets; }
};

TEST(ColorSetLine, TheBuiltInLineKeepsTheDefaultOfItsLastFieldWithoutSemicolon) {
  TTVBrowserDataSet set;
  set.ParseColorSet(BuiltInColorSetLine);
  ASSERT_EQ(set.ColorSets().size(), 1u);
  const TColorSet& c = *set.ActiveColorSet();
  EXPECT_EQ(c.ID, 7);
  EXPECT_EQ(c.Name, "Himmlisch");
  EXPECT_EQ(set.ColorSets()[0].Name, "Himmlisch");
  EXPECT_EQ(c.GroundAll, clWhite);
  EXPECT_EQ(c.Night1, 0x00B4B4B4);
  EXPECT_EQ(c.Night2, clWhite);  // after a field with no blank behind its ";"
  EXPECT_EQ(c.TintGreen2, 0x0023692E);
  EXPECT_EQ(c.FocusCol1, 0x0080392B);
  EXPECT_EQ(c.FocusText, clWhite);  // "FocusText=clBlack" has no ";"
}

TEST(ColorSetLine, UnknownKeysKeysOffTheFirstPositionAndEmptyFieldsAreIgnored) {
  TTVBrowserDataSet set;
  // The two leading semicolons give empty fields, "Foo=" is unknown, "xID=9" does not begin with
  // "ID=", and Day1 has no closing semicolon. Blanks are removed only in front of a field, so the
  // name keeps its last one.
  set.ParseColorSet(";;Foo=1; xID=9;   Txt=$000000FF;Name=A b ;ID=4;Day1=clRed");
  const TColorSet& c = *set.ActiveColorSet();
  EXPECT_EQ(c.ID, 4);
  EXPECT_EQ(c.Name, "A b ");
  EXPECT_EQ(c.Txt, clRed);
  EXPECT_EQ(c.Day1, TColorSet{}.Day1);
}

TEST(ColorSetLine, ALaterLineOfTheSameIdUpdatesTheListedSet) {
  TTVBrowserDataSet set;
  // The second line names only Txt; the name and ground from the first must survive it.
  set.LoadColorSets({"ID=3;Name=A;GroundAll=clRed;", "ID=3;Txt=clBlue;"});
  ASSERT_EQ(set.ColorSets().size(), 1u);
  const TColorSet& c = *set.ColorSets()[0].Set;
  EXPECT_EQ(c.Name, "A");
  EXPECT_EQ(c.GroundAll, clRed);
  EXPECT_EQ(c.Txt, clBlue);
  EXPECT_EQ(set.ActiveColorSet(), &c);

  // Fields before "ID=" go to the discarded new set.
  set.ParseColorSet("Name=B;ID=3;Eve1=clLime;");
  // Name=B came before the ID had picked the listed set, Eve1 after it, so only Eve1 arrives.
  EXPECT_EQ(c.Name, "A");
  EXPECT_EQ(c.Eve1, clLime);
}

TEST(ColorSetLine, TextRoundTripsWithSemicolonsAndHasNoBlanks) {
  TTVBrowserDataSet set;
  set.ParseColorSet(BuiltInColorSetLine);
  std::string text;
  set.ColorSetToText(";", text);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(text.rfind("ID=7;Name=Himmlisch;GroundAll=clWhite;GroundCell=clWhite;Night1=$00B4B4B4;", 0), 0u) << text;
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.back(), ';');

  TTVBrowserDataSet again;
  again.ParseColorSet(text);
  EXPECT_EQ(*again.ActiveColorSet(), *set.ActiveColorSet());

  std::string untouched = "kept";
  // Without an active set the output text is not even cleared.
  TTVBrowserDataSet().ColorSetToText(";", untouched);
  EXPECT_EQ(untouched, "kept");
}

TEST(ColorSetLine, ABadNumberRaisesAndChangesNothing) {
  TTVBrowserDataSet set;
  set.ParseColorSet("ID=3;Name=A;Txt=clRed;");
  // The first line has a good Txt before its bad Day1; Txt staying clRed below shows that no field
  // is applied until the whole line has converted.
  for (const char* bad : {"ID=3;Txt=clBlue;Day1=clNoSuch;", "ID=vier;", "ID=5;GroundAll=$zz;"}) {
    EXPECT_THROW(set.ParseColorSet(bad), std::invalid_argument) << bad;
  }
  ASSERT_EQ(set.ColorSets().size(), 1u);
  EXPECT_EQ(set.ActiveColorSet()->Txt, clRed);
}

TEST(ColorSetList, LoadSkipsEmptyAndCommentLinesAndReportsBadOnesWhenAsked) {
  TTVBrowserDataSet set;
  const std::vector<std::string> lines{"", "// ID=1;", "# ID=2;", "ID=3;Name=Drei;", "ID=4;Txt=nix;", "ID=5;Name=Fuenf;"};
  // Without a handler the first bad line ends the loading, so ID 5 is not added; with one, as
  // below, it is.
  EXPECT_THROW(set.LoadColorSets(lines), std::invalid_argument);
  ASSERT_EQ(set.ColorSets().size(), 1u);  // the lines before stay

  TTVBrowserDataSet skipping;
  std::vector<std::string> bad;
  skipping.LoadColorSets(lines, [&](const std::string& line, const std::exception&) { bad.push_back(line); });
  EXPECT_EQ(bad, std::vector<std::string>{"ID=4;Txt=nix;"});
  ASSERT_EQ(skipping.ColorSets().size(), 2u);
  EXPECT_EQ(skipping.ColorSets()[1].Name, "Fuenf");
}

TEST(ColorSetList, SelectionAppliesToEveryGridAndFallsBackOnTheLastSet) {
  TTVBrowserDataSet set;
  TRecordingBrowser a, b;
  set.RegisterBrowser(&a);  // pushed in even without an active set
  EXPECT_EQ(a.colors, 1);
  EXPECT_EQ(a.timeFormat, "hh:nn");
  set.RegisterBrowser(&b);
  set.LoadColorSets({"ID=1;Name=Eins;", "ID=2;Name=Zwei;"});
  EXPECT_EQ(set.GetActiveColorSetId(), 2);
  // One call from registering and one for each of the two loaded lines, as each new set becomes
  // active.
  EXPECT_EQ(a.colors, 3);

  set.SelectColorSet(2);  // the active set again: nothing repaints
  EXPECT_EQ(a.colors, 3);
  set.SelectColorSet(1);
  EXPECT_EQ(set.GetActiveColorSetId(), 1);
  EXPECT_EQ(b.colors, 4);
  // ID 9 is not listed, so the last set, 2, is selected, which repaints once more.
  set.SelectColorSet(9);
  EXPECT_EQ(set.GetActiveColorSetId(), 2);

  set.UnregisterBrowser(&a);
  set.SelectColorSet(1);
  // Grid a stays at 5 after leaving, while b counts the last selection as its sixth.
  EXPECT_EQ(a.colors, 5);
  EXPECT_EQ(b.colors, 6);

  set.DisplayOption = true;
  set.SetSoftMotion(true);
  EXPECT_FALSE(b.softMotion);  // stored only
  set.ApplySettingsToAll();
  EXPECT_TRUE(b.softMotion);
  EXPECT_TRUE(b.displayOption);
  set.ResetAllBrowsers();
  EXPECT_EQ(b.resets, 1);
  EXPECT_EQ(a.resets, 0);
}

TEST(ColorSetList, RenameNeedsAKnownIdAndAName) {
  TTVBrowserDataSet set;
  set.ParseColorSet("ID=1;Name=Eins;");
  set.RenameColorSet(1, "");
  set.RenameColorSet(2, "Zwei");
  EXPECT_EQ(set.ColorSets()[0].Name, "Eins");
  set.RenameColorSet(1, "Erstes");
  EXPECT_EQ(set.ColorSets()[0].Name, "Erstes");
  EXPECT_EQ(set.ColorSets()[0].Set->Name, "Erstes");
  // 0 is the answer when no set is active.
  EXPECT_EQ(TTVBrowserDataSet().GetActiveColorSetId(), 0);
}

}  // namespace
}  // namespace qv
