#include "shell/search/search_history.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "shell/search/tests/search_fixture.h"

namespace qv::test {
namespace {

TEST(SearchHistory, TheSameTextTwiceMovesToTheTopAndTheSixteenthDropsTheOldest) {
  TSearchHistory history;
  for (int i = 1; i <= 15; ++i) AddToHistory(history, "text " + std::to_string(i));
  AddToHistory(history, "text 3");
  ASSERT_EQ(history.size(), 15u);
  EXPECT_EQ(history.front(), "text 3");
  EXPECT_EQ(std::count(history.begin(), history.end(), "text 3"), 1);
  EXPECT_EQ(history.back(), "text 1");
  AddToHistory(history, "text 16");
  ASSERT_EQ(history.size(), 15u);
  EXPECT_EQ(history.front(), "text 16");
  EXPECT_EQ(history.back(), "text 2") << "the oldest dropped out";
}

TEST(SearchHistory, LinesAndTextConvertBothWays) {
  struct Case {
    std::string text;
    TSearchHistory lines;
  };
  const Case cases[] = {
      {"", {}},
      {"Krimi\r\n", {"Krimi"}},
      {"Krimi\r\nTatort -Wien\r\n", {"Krimi", "Tatort -Wien"}},
      {"ohne Ende", {"ohne Ende"}},
      {"a\nb\r\n\r\nc", {"a", "b", "", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HistoryLines(c.text), c.lines) << c.text;
  EXPECT_EQ(HistoryText({"Krimi", "Tatort -Wien"}), "Krimi\r\nTatort -Wien\r\n");
}

TEST_F(SearchWindowTest, TheHistoryGoesToLastSearchAndTheNextWindowReadsItBack) {
  TSearchHistory before;
  EXPECT_FALSE(LoadSearchHistory(RegistryKey, before)) << "no value yet";
  TfrmSearch& first = MakeWindow();
  first.Execute(&data_);
  for (const char* text : {"Krimi", "Tatort", "Krimi"}) {
    data_.FreeSearchMatrix();
    Type(first, text);
    first.btnGoStop->click();
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(RegistryKey));
  EXPECT_EQ(registry.ReadString("LastSearch"), "Krimi\r\nTatort\r\n");
  EXPECT_TRUE(user_.LastSearchText.empty()) << "the older place is emptied";

  // The older place in the settings counts only while the registry holds no history.
  user_.LastSearchText = "alt\r\n";
  TfrmSearch& second = MakeWindow();
  ASSERT_EQ(second.ediSearch->count(), 2);
  EXPECT_EQ(second.ediSearch->itemText(0).toStdString(), "Krimi");
  EXPECT_EQ(second.ediSearch->itemText(1).toStdString(), "Tatort");

  second.Execute(&data_);
  Type(second, "Tatort");
  second.mnuSingleClear->trigger();
  EXPECT_EQ(second.History(), TSearchHistory{"Krimi"});
  EXPECT_TRUE(second.ediSearch->currentText().isEmpty());
  second.mnuClear->trigger();
  EXPECT_TRUE(second.History().empty());
  EXPECT_EQ(registry.ReadString("LastSearch"), "");
}

}  // namespace
}  // namespace qv::test
