/*
 * Checks the item text in both directions: a TSIFI built into its one-line form, single texts read
 * back with missing or broken keys, and a list split into its item lines. The expected values are
 * written out literally, so building and reading are tested apart from each other.
 */
#include "recording/irdeox/irdeox_item_text.h"

#include <gtest/gtest.h>

#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

// In the item text this time reads 241220082015.
const TDateTime Evening = EncodeDate(2008, 12, 24) + EncodeTime(20, 15, 0, 0);

TEST(IRdeoItemText, IsBuiltWithSevenDigitChannelAndLocalTimes) {
  TSIFI item;
  item.Title = "News";
  item.Kanum = 12345;
  item.TimeStart = Evening;
  item.TimeEnd = EncodeDate(2008, 12, 24) + EncodeTime(21, 0, 0, 0);
  EXPECT_EQ(BuildIRdeoItemText(item), "rec_item[0];titel=>News<;kanum=0012345;start=241220082015;stop=241220082100;");
}

TEST(IRdeoItemText, IsReadKeyByKey) {
  struct Case {
    std::string Text;
    std::string Title;
    std::int32_t Kanum;
    TDateTime Start;
  };
  const Case cases[] = {
      {"rec_item[0];titel=>News<;kanum=0012345;start=241220082015;", "News", 12345, Evening},
      // The title ends at the first "<".
      {"rec_item[0];titel=>A<B<;kanum=0000001;", "A", 1, 0},
      // No such month: no time.
      {"rec_item[0];titel=>X<;start=311320082015;", "X", 0, 0},
      {"rec_item[0];kanum=12ab567;", "", 0, 0},
      {"rec_item", "", 0, 0},
  };
  for (const Case& c : cases) {
    const auto item = ParseIRdeoItemText(c.Text);
    ASSERT_TRUE(item) << c.Text;
    EXPECT_EQ(item->Title, c.Title) << c.Text;
    // "12ab567" must give 0, not the 12 it begins with.
    EXPECT_EQ(item->Kanum, c.Kanum) << c.Text;
    // Date and time of day are added as floating-point numbers, hence the tolerance.
    EXPECT_NEAR(item->TimeStart, c.Start, 1e-9) << c.Text;
  }
  EXPECT_EQ(ParseIRdeoItemText("titel=>News<;"), nullptr);
  EXPECT_EQ(ParseIRdeoItemText(""), nullptr);
}

TEST(IRdeoItemList, KeepsTheItemLinesInOrder) {
  // The three lines end in CR LF, LF and CR; the middle one is no item and is dropped.
  const auto items = ParseIRdeoItemList("rec_item[0];titel=>Eins<;\r\nkeine Zeile\nrec_item[0];titel=>Zwei<;\r");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->Title, "Eins");
  EXPECT_EQ(items[1]->Title, "Zwei");
  EXPECT_TRUE(ParseIRdeoItemList("").empty());
}

}  // namespace
}  // namespace qv
