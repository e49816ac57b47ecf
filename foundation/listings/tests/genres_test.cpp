/*
 * Checks how the genre table is built, how selection text turns into genre states and back, and
 * how use counts feed those states. The fixture registers a window with the table, and Messages()
 * pumps the queue before it reads the count. Tests therefore call it once to discard earlier
 * messages before they measure a step. The last test builds the table with the shipped German
 * texts instead of made-up ones.
 */
#include "foundation/listings/genres.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "foundation/support/tests/shipped_language.h"
#include "platform/core/program_messages.h"

namespace qv {
namespace {

// A registered window that counts the genre messages it receives.
class TGenresFixture : public testing::Test {
protected:
  TGenresFixture() {
    window_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg == WM_QV_GENRESCHANGED && wParam == 0 && lParam == 0) ++messages_;
      return LRESULT{0};
    });
    genres.RegisterWindow(window_);
  }
  // The window is unregistered before it is destroyed, so the table does not keep a dead handle.
  ~TGenresFixture() override {
    genres.UnregisterWindow(window_);
    DeallocateHWnd(window_);
  }
  // Reading also resets the counter, so a call gives the messages since the previous call, not a
  // running total.
  int Messages() {
    ProcessMessages();
    const int count = messages_;
    messages_ = 0;
    return count;
  }
  // The reference points into Items, so it must not be kept across a rebuild or clear. An unknown
  // code throws and fails the test at once.
  const TGenre& Genre(std::uint16_t code) {
    for (const TGenre& g : genres.Items)
      if (g.Code == code) return g;
    throw std::out_of_range("no genre");
  }

  TGenres genres;

private:
  HWND window_ = 0;
  int messages_ = 0;
};

// A selection entry is three digits and a letter, so 95 genres give 380 characters. Genre 101 asks
// for text id 113000101, its code added to GenreTextBase.
TEST_F(TGenresFixture, BuiltTableHasEveryGenreSelectedWithItsText) {
  genres.OnGetText = [](std::int32_t id, std::string& text) { text = "T" + std::to_string(id); };
  genres.BuildGenreTable();
  ASSERT_EQ(genres.Items.size(), 95u);
  EXPECT_EQ(genres.Items[1].Name, "T113000101");
  EXPECT_EQ(genres.Items.back().Code, 794);
  const std::string selection = genres.GetSelection();
  EXPECT_EQ(selection.size(), 95u * 4);
  EXPECT_EQ(selection.substr(0, 8), "100e101e");
  EXPECT_EQ(selection.substr(selection.size() - 4), "794e");
}

// Outside an update the build sends 95 + 1 = 96 messages. Inside one, the changes are only marked
// as pending and the closing EndUpdate sends a single message.
TEST_F(TGenresFixture, MessageCountsInsideAndOutsideAnUpdate) {
  genres.BuildGenreTable();
  EXPECT_EQ(Messages(), 96) << "one per genre and one at the end";
  genres.Items.clear();
  genres.BeginUpdate();
  genres.BuildGenreTable();
  EXPECT_EQ(Messages(), 0);
  EXPECT_TRUE(genres.IsChangePending());
  genres.EndUpdate();
  EXPECT_EQ(Messages(), 1);
  EXPECT_FALSE(genres.IsChangePending());
  genres.EndUpdate();
  EXPECT_EQ(genres.GetUpdateCount(), 0) << "an extra EndUpdate stays at 0";
  EXPECT_EQ(Messages(), 0);
}

// The letter e stands for selected and f for partly selected; a genre missing from the text
// becomes unselected.
TEST_F(TGenresFixture, SelectionTextSetsStates) {
  genres.BuildGenreTable();
  Messages();
  genres.SetSelection("");
  EXPECT_EQ(genres.GetSelection(), "");
  EXPECT_EQ(Messages(), 95) << "every state changed, at depth 1";
  genres.SetSelection("101e");
  EXPECT_EQ(genres.GetSelection(), "101e");
  EXPECT_EQ(Messages(), 1);
  genres.SetSelection("100f101e");
  EXPECT_EQ(Genre(100).State, TGenre::PartlySelected);
  EXPECT_EQ(genres.GetSelection(), "100f101e");
  // The count below spans both calls: the first changed only genre 100, the repeat changed
  // nothing, so one message is due.
  genres.SetSelection("100f101e");
  EXPECT_EQ(Messages(), 1) << "setting the same selection again changes nothing";
  genres.SetSelection("101e102");
  EXPECT_EQ(Genre(102).State, TGenre::NotSelected) << "a code without its letter";
  EXPECT_EQ(genres.GetSelection(), "101e");
}

TEST_F(TGenresFixture, CountGenreUseSetsTheMainGenreFromItsSubGenres) {
  genres.BuildGenreTable();
  genres.SetSelection("");
  Messages();
  genres.CountGenreUse(101);
  EXPECT_EQ(Genre(101).State, TGenre::Selected);
  EXPECT_EQ(Genre(101).UseCount, 1);
  EXPECT_EQ(Genre(100).State, TGenre::PartlySelected);
  EXPECT_EQ(Messages(), 1) << "only the counted genre's change is announced";
  // The loop runs over a copy because CountGenreUse changes the table it is reading from. Once the
  // sub-genres 101 to 199 are selected, genre 100 moves from partly to fully selected.
  for (const TGenre& g : std::vector<TGenre>(genres.Items))
    if (g.Code > 100 && g.Code < 200) genres.CountGenreUse(g.Code);
  EXPECT_EQ(Genre(100).State, TGenre::Selected);

  genres.CountGenreUse(200);
  EXPECT_EQ(Genre(200).State, TGenre::NotSelected) << "recomputed from its unselected sub-genres";
  EXPECT_EQ(Genre(200).UseCount, 1);
  // An unknown code is ignored without an error.
  genres.CountGenreUse(999);
  for (int i = 0; i < 151; ++i) genres.CountGenreUse(300);
  EXPECT_EQ(Genre(300).UseCount, TGenre::MaxUseCount);
}

// The state is 1 for a selected genre, 2 for a partly selected one and 0 otherwise, which includes
// code 0, an unknown code, a null record and Mode 0. It starts at 9, which no case expects, so the
// first call must write it.
TEST_F(TGenresFixture, BroadcastGenreState) {
  genres.BuildGenreTable();
  genres.SetSelection("100f101e");
  TTVDat dat;
  std::uint8_t state = 9;
  for (const auto& [code, expected] : {std::pair<std::uint16_t, int>{101, 1}, {100, 2}, {102, 0}, {0, 0}, {999, 0}}) {
    dat.GenreCode = code;
    genres.GetBroadcastGenreState(nullptr, &dat, state);
    EXPECT_EQ(state, expected) << code;
  }
  genres.GetBroadcastGenreState(nullptr, nullptr, state);
  EXPECT_EQ(state, 0);
  genres.Mode = 0;
  dat.GenreCode = 101;
  genres.GetBroadcastGenreState(nullptr, &dat, state);
  EXPECT_EQ(state, 0);
}

// A partly selected genre counts as chosen, so "100f" is enough in Mode 1. Mode 0 answers false
// whatever the selection holds.
TEST_F(TGenresFixture, SelectsAnyNeedsGenreStatesAndAChosenGenre) {
  EXPECT_FALSE(genres.SelectsAny()) << "an empty table";
  genres.BuildGenreTable();
  const std::tuple<std::uint8_t, const char*, bool> cases[] = {
      {2, "", false}, {1, "", false}, {2, "101e", true}, {1, "100f", true}, {0, "101e", false}};
  for (const auto& [mode, selection, expected] : cases) {
    genres.Mode = mode;
    genres.SetSelection(selection);
    EXPECT_EQ(genres.SelectsAny(), expected) << int(mode) << " " << selection;
  }
}

TEST_F(TGenresFixture, ResetSelectionOnlyInFavouritesMode) {
  genres.BuildGenreTable();
  int defaults = 0;
  genres.OnDefaults = [&](TGenres& sender) {
    ++defaults;
    sender.CountGenreUse(101);
  };
  genres.ResetSelection();
  EXPECT_EQ(defaults, 0);
  Messages();
  // The built table starts fully selected, so the result "100f101e" shows that the reset clears
  // the states before OnDefaults picks genre 101.
  genres.Mode = 1;
  genres.ResetSelection();
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(genres.GetSelection(), "100f101e");
  EXPECT_EQ(Messages(), 1) << "one message at the end of the reset";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(ShippedGenreNames, EveryGenreOfTheTableHasAGermanName) {
  TLangEntry german;
  LoadShippedGerman(german);
  TGenres genres;
  genres.OnGetText = [&](std::int32_t id, std::string& text) { text = german.FindText(id); };
  genres.BuildGenreTable();
  ASSERT_EQ(genres.Items.size(), 95u);
  std::set<std::string> names;
  for (const TGenre& genre : genres.Items) {
    EXPECT_FALSE(genre.Name.empty()) << genre.Code;
    names.insert(genre.Name);
  }
  EXPECT_EQ(names.size(), genres.Items.size()) << "two genres share a name";
  EXPECT_EQ(genres.Items[0].Name, "Spielfilm");
  // The literal is split because d is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(german.FindText(TGenres::GenreTextBase + 114), "Kom\xC3\xB6" "die");
}

}  // namespace
}  // namespace qv
