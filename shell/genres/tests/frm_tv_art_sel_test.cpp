/*
 * Drives the genre window with mouse and keys as a user would, and checks the tree, the window's
 * own table, the count line and the commands it posts. The fixture supplies language, profile,
 * settings with a file in a temporary folder, and a fake start window that records its messages.
 * Each window test begins with MakeWindow, and the helpers turn a genre's code into a node and a
 * node into a point to click. The last two tests work on the genre functions alone, without a
 * window.
 */
#include "shell/genres/frm_tv_art_sel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

#include "foundation/listings/genre_clicks.h"
#include "foundation/listings/genres.h"
#include "foundation/settings/user.h"
#include "platform/core/messages.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/testing/user_input.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

struct TPosted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class GenreWindowTest : public WindowTest {
protected:
  GenreWindowTest() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    profile_.OnGetText = [this](std::int32_t id, std::string& text) { text = language_.GetText(id); };
    profile_.BuildGenreTable();
    // Storing the profile writes this file, so it must lie in the test's own folder.
    user_.FileName = folder_.Path() + "/config.dat";
    // Takes the window's commands and only records them. It never frees or hides the window, so a
    // test can still look at it afterwards.
    startWindow_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) {
      posted_.push_back({msg, w, l});
      return LRESULT{0};
    });
  }
  ~GenreWindowTest() override {
    // The window goes first, while the start window and the settings it refers to still exist.
    window_.reset();
    DeallocateHWnd(startWindow_);
  }

  TfrmTVartSel& MakeWindow() {
    // The pictures come from DrawnGenreImages, so a test can call the same function and compare
    // the result with what a node shows.
    window_ = std::make_unique<TfrmTVartSel>(TGenreWindowServices{&user_, &profile_, startWindow_, DrawnGenreImages});
    window_->Prepare(true);
    return *window_;
  }

  // The node of the genre with that code.
  QTreeWidgetItem* Node(std::uint16_t code) const {
    for (QTreeWidgetItemIterator it(window_->treGenre); *it; ++it) {
      // Each node carries the index of its genre in the table's Items, not the code, so the code
      // is looked up there.
      const auto index = (*it)->data(0, Qt::UserRole).value<std::size_t>();
      if (window_->Filter().Items[index].Code == code) return *it;
    }
    return nullptr;
  }
  std::uint8_t State(std::uint16_t code) const {
    for (const TGenre& genre : window_->Filter().Items)
      if (genre.Code == code) return genre.State;
    // Marks a code that is not in the table, so that a wrong code fails the comparison instead of
    // passing for a state.
    return 255;
  }
  // Opens all branches first, because a node in a closed branch has no place on the screen, and
  // scrolls the node into view so that the point can be hit. The branches stay open afterwards. A
  // missing node ends only this helper, not the test that called it.
  void Click(std::uint16_t code) {
    QTreeWidgetItem* node = Node(code);
    ASSERT_TRUE(node);
    window_->treGenre->expandAll();
    window_->treGenre->scrollToItem(node);
    UserClick(*window_, OnPicture(node));
  }
  // Points of a node in window coordinates: on its state picture, on its text, on its branch arrow.
  QPoint OnPicture(QTreeWidgetItem* node) const {
    const QRect row = window_->treGenre->visualItemRect(node);
    // Four pixels into the row lies on the picture, which comes first.
    return InWindow({row.left() + 4, row.center().y()});
  }
  QPoint OnText(QTreeWidgetItem* node) const {
    const QRect row = window_->treGenre->visualItemRect(node);
    // Twelve pixels past the picture's width is on the text. TreeClick accepts up to the picture,
    // the text and 8 pixels more, so this holds for a text wider than 4 pixels.
    return InWindow({row.left() + window_->treGenre->iconSize().width() + 12, row.center().y()});
  }
  QPoint OnArrow(QTreeWidgetItem* node) const {
    const QRect row = window_->treGenre->visualItemRect(node);
    // The arrow is in the strip of indentation left of the row, and half its width is the middle.
    return InWindow({row.left() - window_->treGenre->indentation() / 2, row.center().y()});
  }
  // visualItemRect counts from the viewport, while the click helpers expect points of the whole
  // window.
  QPoint InWindow(QPoint inTree) const { return window_->treGenre->viewport()->mapTo(window_.get(), inTree); }
  // The picture a node shows: its state + 1 in the window's list.
  QImage Picture(std::uint16_t code) const {
    return Node(code)->icon(0).pixmap(window_->treGenre->iconSize()).toImage();
  }

  TLanguage language_;
  TGenres profile_;
  TUser user_;
  HWND startWindow_ = 0;
  std::vector<TPosted> posted_;
  std::unique_ptr<TfrmTVartSel> window_;
};

TEST_F(GenreWindowTest, TheTreeHoldsTheMainGenresWithTheirSubGenres) {
  TfrmTVartSel& window = MakeWindow();
  EXPECT_EQ(window.Caption(), "Genre-Auswahl");
  EXPECT_EQ(window.treGenre->topLevelItemCount(), 7);
  QTreeWidgetItem* film = window.treGenre->topLevelItem(0);
  EXPECT_EQ(film->text(0).toStdString(), "Spielfilm");
  EXPECT_EQ(film->child(0)->text(0).toStdString(), "Abenteuer");
  // The main grid finds the table through this pointer, so it must be the window's own.
  EXPECT_EQ(GenreFilter, &window.Filter());
  EXPECT_NE(&window.Filter(), &profile_) << "the window tries selections on its own table";
}

// Without a stored place the window opens at the top right of the primary screen's work area,
// whole on a small screen with panels at its top and right.
TEST_F(GenreWindowTest, ItOpensWholeAtTheTopRightOfTheWorkArea) {
  // Each entry gives the bounds, the work area and whether the monitor is the primary one. Panels
  // take 30 pixels at the top and 40 at the right of the first.
  screens_.monitors = {{{0, 0, 800, 600}, {0, 30, 760, 600}, true}, {{800, 0, 1824, 768}, {800, 0, 1824, 768}, false}};
  TfrmTVartSel& window = MakeWindow();
  ASSERT_TRUE(window.isVisible());
  // QRect's right edge is the last pixel inside, so a window that ends at the area's border of 760
  // gives 759.
  EXPECT_EQ(window.geometry().right(), 759);
  // The area's top of 30 and the distance of 10.
  EXPECT_EQ(window.y(), 40);
  EXPECT_GT(window.width(), window.WorkRect().Width) << "the frame is part of the window";
  EXPECT_TRUE(QRect(0, 30, 760, 570).contains(window.geometry())) << window.geometry().x() << "," << window.width();
}

TEST_F(GenreWindowTest, AMixedMainGenreSwitchesAllOnThenAllOff) {
  TfrmTVartSel& window = MakeWindow();
  // The table starts with all genres selected, so the first click switches this sub-genre off.
  Click(101);
  EXPECT_EQ(State(101), TGenre::NotSelected);
  EXPECT_EQ(State(100), TGenre::PartlySelected) << "one sub-genre off leaves the main genre mixed";
  // Entry 3 belongs to state 2, as the list is shifted by one.
  EXPECT_EQ(Picture(100), DrawnGenreImages(window.ImageList())[3].toImage()) << "the mixed picture";
  Click(100);
  for (const TGenre& genre : window.Filter().Items) {
    // A main genre and its sub-genres share the hundred: 100 to 199 belong to the first one.
    if (genre.Code >= 100 && genre.Code < 200) {
      EXPECT_EQ(genre.State, TGenre::Selected) << genre.Code;
    }
  }
  Click(100);
  for (const TGenre& genre : window.Filter().Items) {
    if (genre.Code >= 100 && genre.Code < 200) {
      EXPECT_EQ(genre.State, TGenre::NotSelected) << genre.Code;
    }
  }
  EXPECT_EQ(State(200), TGenre::Selected) << "other main genres stay";
  // A freshly built table has everything selected, which is how the profile started.
  EXPECT_EQ(profile_.GetSelection(), [] {
    TGenres all;
    all.BuildGenreTable();
    return all.GetSelection();
  }()) << "the profile is untouched";
}

// The tree is the window's one control for keys: it has the focus once the window is up.
TEST_F(GenreWindowTest, TheTreeOpensAndClosesByItsArrowItsKeysAndADoubleClick) {
  TfrmTVartSel& window = MakeWindow();
  // Keys reach the tree only in an active window.
  ASSERT_TRUE(ShowActive(window));
  EXPECT_EQ(QApplication::focusWidget(), window.treGenre);
  QTreeWidgetItem* film = Node(100);
  ASSERT_TRUE(film);
  ASSERT_FALSE(film->isExpanded());

  UserClick(window, OnArrow(film));
  EXPECT_TRUE(film->isExpanded()) << "the branch arrow opens";
  EXPECT_EQ(State(100), TGenre::Selected) << "the arrow is no click on the genre";
  UserClick(window, OnArrow(film));
  EXPECT_FALSE(film->isExpanded()) << "and closes";

  UserClick(window, OnText(Node(200)));
  EXPECT_EQ(QApplication::focusWidget(), window.treGenre);
  EXPECT_EQ(window.treGenre->currentItem(), Node(200));
  EXPECT_EQ(State(200), TGenre::NotSelected) << "a click on the text switches the genre";
  // Up leads straight to the first main genre because its branch is closed; open, its sub-genres
  // would lie between.
  ASSERT_TRUE(UserKey(Qt::Key_Up));
  ASSERT_EQ(window.treGenre->currentItem(), film);
  const struct {
    Qt::Key key;
    bool expanded;
  } keys[] = {{Qt::Key_Right, true}, {Qt::Key_Left, false}, {Qt::Key_Plus, true}, {Qt::Key_Minus, false}};
  // The keys run in this order on one node, and each expects the branch as the key before left it.
  for (const auto& k : keys) {
    ASSERT_TRUE(UserKey(k.key));
    EXPECT_EQ(film->isExpanded(), k.expanded) << k.key;
  }
  EXPECT_EQ(State(100), TGenre::Selected) << "keys move and open, they do not switch genres";

  UserDoubleClick(window, OnText(film));
  EXPECT_TRUE(film->isExpanded()) << "a double-click opens";
  // Two switches would have cancelled out and left the genre selected, so this shows that just one
  // click was counted.
  EXPECT_EQ(State(100), TGenre::NotSelected) << "its first click switched the genre, once";
  UserDoubleClick(window, OnText(film));
  EXPECT_FALSE(film->isExpanded()) << "and closes";
  EXPECT_EQ(State(100), TGenre::Selected);
}

TEST_F(GenreWindowTest, ARightClickSelectsTheNodeAndOpensTheMenuThere) {
  TfrmTVartSel& window = MakeWindow();
  ASSERT_TRUE(ShowActive(window));
  QTreeWidgetItem* series = Node(200);
  UserRightClick(window, OnText(series));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.mnuGenre);
  EXPECT_EQ(MenuEntries(*menu),
            (std::vector<QString>{"Alle markieren", "Als neues Profil übernehmen", "Nach Profil wiederherstellen",
                                  "Alle Abwählen", "Immer im Vordergrund", "Schließen"}));
  EXPECT_EQ(window.treGenre->currentItem(), series);
  EXPECT_EQ(window.treGenre->selectedItems(), QList<QTreeWidgetItem*>{series});
  EXPECT_EQ(State(200), TGenre::Selected) << "the right button switches no genre";
  // The menu has to be gone before the next clicks, which would otherwise go to it.
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_EQ(OpenPopupMenu(), nullptr);

  QTreeWidgetItem* film = Node(100);
  // The branch must be open for its second child to have a place that can be clicked.
  UserClick(window, OnArrow(film));
  UserRightClick(window, OnText(film->child(1)));
  menu = OpenPopupMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(window.treGenre->selectedItems(), QList<QTreeWidgetItem*>{film->child(1)}) << "one node at a time";
  SaveSnapshot(RenderWidget(window), "genres_opened_selected");
  // Starts from a table with everything selected, so an empty one proves that the entry worked.
  ChooseMenuEntry(*menu, "Alle Abwählen");
  EXPECT_FALSE(window.Filter().SelectsAny());
}

TEST_F(GenreWindowTest, TheButtonsAndTheProfileEntries) {
  TfrmTVartSel& window = MakeWindow();
  window.btnNone->click();
  EXPECT_EQ(window.Filter().GetSelection(), "");
  EXPECT_FALSE(window.Filter().SelectsAny());
  window.btnProfile->click();
  EXPECT_EQ(window.Filter().GetSelection(), profile_.GetSelection());
  // Clears the table first, so that the click on 330 alone makes up the selection.
  window.btnNone->click();
  Click(330);
  window.popSetProf->trigger();
  // The main genre 300 appears as well, since a sub-genre's click also changes the state of its
  // main genre.
  EXPECT_EQ(profile_.GetSelection(), "300f330e");
  EXPECT_EQ(user_.GenreSelectionText, "300f330e");
  // A second settings object reads the file back, so the check covers the disk and not just the
  // memory.
  TUser stored;
  ASSERT_TRUE(stored.LoadFromFile(user_.FileName)) << "the profile is saved at once";
  EXPECT_EQ(stored.GenreSelectionText, "300f330e");
  window.btnAll->click();
  EXPECT_EQ(State(330), TGenre::Selected);
  EXPECT_EQ(State(700), TGenre::Selected);
}

TEST_F(GenreWindowTest, StayInFrontFollowsTheSettingAndItsMenuEntry) {
  // Set before the window is made, because Prepare reads it.
  user_.ArtSelStayInFront = true;
  TfrmTVartSel& window = MakeWindow();
  EXPECT_TRUE(window.StaysInFront());
  EXPECT_TRUE(user_.ArtSelOption75) << "the window state";
  window.mnuStayInFront->trigger();
  EXPECT_FALSE(user_.ArtSelStayInFront);
  EXPECT_FALSE(window.StaysInFront());
  EXPECT_TRUE(window.isVisible());
  // The window was made anew and registered both by the flag change and by the following show, yet
  // its handle may be listed only once; otherwise it would get each message twice.
  EXPECT_EQ(std::count(user_.Listeners().begin(), user_.Listeners().end(), window.Handle()), 1);
}

TEST_F(GenreWindowTest, ClosingAsksTheStartWindowAndKeepsTheWindow) {
  TfrmTVartSel& window = MakeWindow();
  window.close();
  EXPECT_TRUE(window.isVisible()) << "the start window frees it";
  // The command is posted, so it reaches the fake start window only when the queue is worked off.
  ProcessMessages();
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].Msg, WM_QV_STARTCOMMAND);
  EXPECT_EQ(posted_[0].WParam, WPARAM{scGenreWindow});
  EXPECT_EQ(posted_[0].LParam, gwrClose);
  EXPECT_TRUE(user_.GenreSelectionText.empty()) << "nothing goes into the profile";
  // The frame's special button asks for hiding, the close button for closing: the same command
  // with another last parameter.
  window.btnSpezial->click();
  ProcessMessages();
  ASSERT_EQ(posted_.size(), 2u);
  EXPECT_EQ(posted_[1].LParam, gwrHide);
}

TEST_F(GenreWindowTest, TheCountLineFollowsTheGridAndTheMouse) {
  TfrmTVartSel& window = MakeWindow();
  // No counts have been set yet, and zero shown broadcasts leave the line empty.
  EXPECT_EQ(window.labCount->text().toStdString(), "");
  window.SetCounts(120, 35);
  EXPECT_EQ(window.labCount->text().toStdString(), "35 von 120 Sendungen passen");
  window.SetCounts(120, 120);
  // When all match, one number is enough.
  EXPECT_EQ(window.labCount->text().toStdString(), "120 Sendungen");
  const QRect row = window.treGenre->visualItemRect(window.treGenre->topLevelItem(1));
  // Sent to the viewport, where the window's event filter listens and whose coordinates the row is
  // given in. The node's name then takes the place of the counts.
  SendMouse(window.treGenre->viewport(), QEvent::MouseMove, row.center());
  EXPECT_EQ(window.labCount->text().toStdString(), "Serie");
}

TEST_F(GenreWindowTest, ADarkColourSetTakesTheDarkPicturesAndTheFontSizeTheBigOnes) {
  TfrmTVartSel& window = MakeWindow();
  window.ApplyColorSet(clWhite, clBlack);
  EXPECT_EQ(window.ImageList(), TGenreImageList::SmallLight);
  SaveSnapshot(RenderWidget(window), "genres_light");
  window.ApplyColorSet(0x202020, clWhite);
  EXPECT_EQ(window.ImageList(), TGenreImageList::SmallDark);
  // Entry 2 is the picture for state 1, a selected genre.
  EXPECT_EQ(Picture(200), DrawnGenreImages(TGenreImageList::SmallDark)[2].toImage());
  // Gives the snapshot a main genre that is partly selected, with the branches open.
  Click(201);
  SaveSnapshot(RenderWidget(window), "genres_dark");
  // 10 + 5 makes 15 points, above the limit for the big pictures, while the ground stays dark from
  // the colour set before.
  user_.FontSizeCorrection = 5;
  // SendMessage returns after the window has handled it, so the new list can be checked at once.
  SendMessage(window.Handle(), WM_QV_SETTINGSCHANGED, 0, 0);
  EXPECT_EQ(window.ImageList(), TGenreImageList::BigDark);
}

TEST(GenreImages, TheListByLightnessAndFontSize) {
  struct Case {
    TColor color;
    int fontSize;
    TGenreImageList list;
  };
  // The cases sit on both sides of each limit: 13 points still take the small pictures and 14 the
  // big ones, and 0x333333 still counts as dark while 0x404040 is light.
  const Case cases[] = {
      {clWhite, 10, TGenreImageList::SmallLight}, {clWhite, 14, TGenreImageList::BigLight},
      {clBlack, 13, TGenreImageList::SmallDark},  {clBlack, 14, TGenreImageList::BigDark},
      {0x333333, 10, TGenreImageList::SmallDark},  {0x404040, 10, TGenreImageList::SmallLight},
  };
  for (const Case& c : cases) EXPECT_EQ(GenreImageListFor(c.color, c.fontSize), c.list) << c.color << " " << c.fontSize;
}

TEST(GenreClicks, AMainGenreWithoutSubGenresTogglesAndASubGenreSetsItsMainGenre) {
  TGenres genres;
  genres.AddGenre("Film", 100);
  genres.AddGenre("Krimi", 115);
  genres.AddGenre("Sport", 300);
  // The number is the index in Items, in the order added: 0 is Film, 1 is Krimi and 2 is Sport.
  ClickGenre(genres, 2);
  EXPECT_EQ(genres.Items[2].State, TGenre::NotSelected) << "a main genre without sub-genres toggles";
  ClickGenre(genres, 1);
  // The main genre is partly selected even though its only sub-genre is now off; the second click
  // turns both fully on again.
  EXPECT_EQ(genres.Items[0].State, TGenre::PartlySelected);
  ClickGenre(genres, 1);
  EXPECT_EQ(genres.Items[0].State, TGenre::Selected);
  // Code 115 belongs to main genre 100, which is at index 0.
  EXPECT_EQ(MainGenreOf(genres, 1), 0u);
}

}  // namespace
}  // namespace qv
