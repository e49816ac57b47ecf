/*
 * Checks the history first as a plain list and text, then through the search window with a
 * registry root of its own, where searches are typed, pasted and started and LastSearch is read
 * back. A window reads its history when it is made, so making another one stands for a restart of
 * the program. user_.LastSearchText is the older storage place, which fills the list when the
 * registry holds no text. FreeSearchMatrix between searches lets the next one start afresh.
 */
#include "shell/search/search_history.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/core/registry_tree.h"
#include "platform/core/tests/registry_value_kinds.h"
#include "platform/gui/testing/user_input.h"
#include "shell/search/tests/search_fixture.h"

namespace qv::test {
namespace {

TEST(SearchHistory, TheSameTextTwiceMovesToTheTopAndTheSixteenthDropsTheOldest) {
  TSearchHistory history;
  // The list now runs from "text 15" down to "text 1". Moving "text 3" up keeps the size at 15 and
  // "text 1" last; "text 16" then pushes "text 1" out and leaves "text 2" at the end.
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
  // The cases cover no text, a final line end, which adds no entry, a last line without one, and
  // mixed line ends. In the last case LF and CR LF each end a line, and only the second CR LF in a
  // row gives an empty entry.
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
  // "Krimi" comes twice so that the second search has to move it to the top instead of adding it
  // again.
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
  // The entry to remove is the one that matches the text in the field, and the field is emptied
  // with it.
  second.mnuSingleClear->trigger();
  EXPECT_EQ(second.History(), TSearchHistory{"Krimi"});
  EXPECT_TRUE(second.ediSearch->currentText().isEmpty());
  second.mnuClear->trigger();
  EXPECT_TRUE(second.History().empty());
  EXPECT_EQ(registry.ReadString("LastSearch"), "");
}

// The user's way to a search: the window opens, a click into the field, the text typed (or
// pasted with Ctrl+V), Enter.
class SearchHistoryInputTest : public SearchWindowTest {
protected:
  // Returns the window active and with its field clicked, since the tests send their keys to
  // whatever has the focus.
  TfrmSearch& OpenWindow() {
    TfrmSearch& window = MakeWindow();
    window.Execute(&data_);
    EXPECT_TRUE(ShowActive(window));
    QLineEdit& field = *window.ediSearch->lineEdit();
    UserClick(field, field.rect().center());
    return window;
  }

  static void Enter() { EXPECT_TRUE(UserKey(Qt::Key_Return)); }

  static std::vector<std::string> Items(const TfrmSearch& window) {
    std::vector<std::string> items;
    for (int i = 0; i < window.ediSearch->count(); ++i) items.push_back(window.ediSearch->itemText(i).toStdString());
    return items;
  }

  // A missing key, a missing value and a value of another type all give nullopt, which keeps them
  // apart from a stored text that is empty.
  static std::optional<std::string> LastSearch() {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(RegistryKey) || registry.GetDataType("LastSearch") != rdString) return std::nullopt;
    return registry.ReadString("LastSearch");
  }
};

TEST_F(SearchHistoryInputTest, ALastSearchOfAnotherKindReadsAsMissingAndTheSearchStillStarts) {
  // The two string types are passed as the accepted ones, so the loop runs over kinds that must
  // not be read as a history.
  for (const TRegistryValueKind& kind : WrongRegistryValueKinds({REG_SZ, REG_EXPAND_SZ})) {
    SCOPED_TRACE(kind.Name);
    WriteRegistryValueOfKind(HKEY_CURRENT_USER, RegistryKey, "LastSearch", kind);
    user_.LastSearchText = "alt\r\n";
    data_.FreeSearchMatrix();
    // Messages from earlier rounds stay in posted_, so each round compares with the count before
    // its own search.
    const int refreshes = PostedCount(WM_QV_REFRESHMAIN);
    TfrmSearch& window = OpenWindow();
    EXPECT_EQ(Items(window), std::vector<std::string>{"alt"}) << "the older place stands in";
    ASSERT_TRUE(UserTypes("Krimi"));
    Enter();
    ProcessMessages();
    EXPECT_EQ(PostedCount(WM_QV_REFRESHMAIN), refreshes + 1);
    EXPECT_EQ(data_.GetSearchMatrix()->SearchText, "Krimi");
    EXPECT_EQ(LastSearch(), "Krimi\r\nalt\r\n") << "the history is stored as text again";
    // The window goes before the next kind is written, so each round works with a window that has
    // read that kind.
    windows_.clear();
  }
}

TEST_F(SearchHistoryInputTest, APastedLineBreakIsSearchedAndStoredAsABlank) {
  // The LF has to become a blank before the text is stored. Kept as it is, it would come back from
  // the registry as two entries, "Terra X" and "Quarks".
  QGuiApplication::clipboard()->setText("Terra X\nQuarks");
  TfrmSearch& window = OpenWindow();
  ASSERT_TRUE(UserKey(Qt::Key_V, Qt::ControlModifier));
  Enter();
  EXPECT_EQ(data_.GetSearchMatrix()->SearchText, "Terra X Quarks");
  EXPECT_EQ(window.ediSearch->currentText().toStdString(), "Terra X Quarks");
  EXPECT_EQ(LastSearch(), "Terra X Quarks\r\n");
  windows_.clear();
  EXPECT_EQ(Items(MakeWindow()), std::vector<std::string>{"Terra X Quarks"}) << "one entry after a restart";
}

TEST_F(SearchHistoryInputTest, AnEmptySearchLeavesTheHistoryAsItWas) {
  TfrmSearch& window = OpenWindow();
  ASSERT_TRUE(UserTypes("Krimi"));
  Enter();
  // An empty field and one with three blanks both count as no text. Enter must then leave the list
  // and the registry value at the "Krimi" stored before.
  for (const char* typed : {"", "   "}) {
    data_.FreeSearchMatrix();
    ASSERT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(UserKey(Qt::Key_Delete));
    ASSERT_TRUE(UserTypes(typed));
    Enter();
    EXPECT_EQ(Items(window), std::vector<std::string>{"Krimi"}) << "'" << typed << "'";
    EXPECT_EQ(LastSearch(), "Krimi\r\n") << "'" << typed << "'";
  }
}

TEST_F(SearchWindowTest, AStoredHistoryShowsItsFifteenNewestSearchesWithoutBlankLinesOrRepeats) {
  // Without blank lines and the repeated "eins" this holds 20 different texts. The first 15 are
  // "eins" and "text 2" to "text 15", so the entry at index 14 is "text 15".
  std::string stored = "eins\r\n\r\n   \r\neins\r\n";
  for (int i = 2; i <= 20; ++i) stored += "text " + std::to_string(i) + "\r\n";
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(RegistryKey, true));
  registry.WriteString("LastSearch", stored);
  TfrmSearch& window = MakeWindow();
  ASSERT_EQ(window.ediSearch->count(), 15);
  EXPECT_EQ(window.ediSearch->itemText(0).toStdString(), "eins");
  EXPECT_EQ(window.ediSearch->itemText(1).toStdString(), "text 2");
  EXPECT_EQ(window.ediSearch->itemText(14).toStdString(), "text 15");
  // With the value gone, the next window falls back on LastSearchText, which must pass through the
  // same cleaning and limit. The first window still holds the list from the registry for
  // comparison.
  registry.DeleteValue("LastSearch");
  user_.LastSearchText = stored;
  EXPECT_EQ(MakeWindow().History(), window.History()) << "the older place holds as many";
}

}  // namespace
}  // namespace qv::test
