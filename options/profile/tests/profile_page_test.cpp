/*
 * Checks the profile page and its dialog against a small table in which Film has two sub-genres
 * and Sport has one. One test goes through the mode buttons; the other two run the dialog and
 * click in it while it is shown. They compare the genres' states in table order, where 0 is not
 * selected, 1 selected and 2 partly selected, and then look at the selection text left in the
 * settings.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "foundation/gui/translate_components.h"
#include "foundation/listings/genres.h"
#include "foundation/settings/user.h"
#include "options/parts/tests/option_page_fixture.h"
#include "options/profile/fra_profile.h"
#include "options/profile/frm_def_profile.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

// The numbers make the tree: 101 and 102 become sub-genres of 100, and 201 one of 200.
struct GenreTable {
  GenreTable() {
    genres.AddGenre("Film", 100);
    genres.AddGenre("Krimi", 101);
    genres.AddGenre("Western", 102);
    genres.AddGenre("Sport", 200);
    // The literal is split because a hex escape would run on into the b and a of "ball", which are
    // hex digits too.
    genres.AddGenre("Fu\xc3\x9f" "ball", 201);
    for (TGenre& genre : genres.Items) genre.State = TGenre::NotSelected;
  }
  TGenres genres;
};

// GenreTable is the first base, so the genres exist before PageTest is built and outlive it; the
// page holds a pointer to them.
class ProfilePageTest : protected GenreTable, public PageTest<TfraProfile> {
protected:
  ProfilePageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser& Settings) {
          return std::make_unique<TfraProfile>(Host, &genres, &Settings);
        }) {}
  std::vector<std::uint8_t> States() const {
    std::vector<std::uint8_t> states;
    for (const TGenre& genre : genres.Items) states.push_back(genre.State);
    return states;
  }
  // A click at Dx pixels right of the node's left edge, in the middle of its row.
  static void ClickNode(TfrmDefProfile& Dialog, QTreeWidgetItem* Node, int Dx) {
    const QRect row = Dialog.treGenre->visualItemRect(Node);
    // The move has to come first, as treGenreClick takes its node and point from it. Both handlers
    // are called directly, past eventFilter.
    Dialog.treGenreMouseMove({row.left() + Dx, row.center().y()});
    Dialog.treGenreClick();
  }
};

TEST_F(ProfilePageTest, OnlyTheManualProfileOpensTheTree) {
  const struct {
    std::uint8_t mode;
    bool set;
  } cases[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& c : cases) {
    page_->SetMode(c.mode);
    EXPECT_EQ(page_->Mode(), c.mode);
    EXPECT_EQ(page_->btnSet->isEnabled(), c.set) << int(c.mode);
  }
  SaveSnapshot(RenderWidget(*page_), "options_profile_page");
  // The loop ended in mode 2 with the tree button enabled, so this shows that a click, and not
  // just SetMode, disables it again.
  page_->btnProfAuto->click();
  EXPECT_FALSE(page_->btnSet->isEnabled());
  EXPECT_EQ(page_->Mode(), 1);
}

TEST_F(ProfilePageTest, ClicksOnTheStatePicturesFollowTheTreeAndOkKeepsThem) {
  page_->SetMode(2);
  // Set up before the button is clicked, because that click does not return until the dialog has
  // closed.
  WhileShown<TfrmDefProfile>([this](TfrmDefProfile& shown) {
    QTreeWidgetItem* film = shown.treGenre->topLevelItem(0);
    ASSERT_EQ(film->childCount(), 2);
    // Sub-genres of a collapsed node have no visible rectangle, so ClickNode could not hit them.
    film->setExpanded(true);
    // Half an icon's width lies inside the clickable strip, which ends 4 pixels after the icon;
    // the click 20 pixels after it lands on the text.
    const int image = shown.treGenre->iconSize().width() / 2;
    // The text takes no click.
    ClickNode(shown, film, shown.treGenre->iconSize().width() + 20);
    EXPECT_EQ(States(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
    ClickNode(shown, film, image);
    EXPECT_EQ(States(), (std::vector<std::uint8_t>{1, 1, 1, 0, 0}));
    // One sub-genre off: the main genre is partly chosen; all off: still partly, not off.
    ClickNode(shown, film->child(0), image);
    EXPECT_EQ(States(), (std::vector<std::uint8_t>{2, 0, 1, 0, 0}));
    ClickNode(shown, film->child(1), image);
    EXPECT_EQ(States(), (std::vector<std::uint8_t>{2, 0, 0, 0, 0}));
    // A partly chosen main genre chooses itself and all its sub-genres.
    ClickNode(shown, film, image);
    EXPECT_EQ(States(), (std::vector<std::uint8_t>{1, 1, 1, 0, 0}));
    // The update begun by Execute is still open while the window is shown.
    EXPECT_EQ(genres.GetUpdateCount(), 1);
    SaveSnapshot(RenderWidget(shown), "options_genre_profile");
    shown.btnOK->click();
  });
  page_->btnSet->click();
  EXPECT_EQ(genres.GetUpdateCount(), 0);
  EXPECT_EQ(States(), (std::vector<std::uint8_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(settings_.GenreSelectionText, genres.GetSelection());
  EXPECT_FALSE(settings_.GenreSelectionText.empty());
}

TEST_F(ProfilePageTest, CancelRestoresTheSelectionExactly) {
  genres.Items[0].State = TGenre::PartlySelected;
  genres.Items[2].State = TGenre::Selected;
  // Sport itself stays unselected although its sub-genre is chosen, so a restore that worked out
  // main genres from their sub-genres would be noticed.
  genres.Items[4].State = TGenre::Selected;
  const std::vector<std::uint8_t> before = States();
  const std::string selection = genres.GetSelection();
  TfrmDefProfile dialog(genres, &settings_);
  WhileShown<TfrmDefProfile>([this](TfrmDefProfile& shown) {
    const int image = shown.treGenre->iconSize().width() / 2;
    ClickNode(shown, shown.treGenre->topLevelItem(0), image);
    ClickNode(shown, shown.treGenre->topLevelItem(1), image);
    // Makes sure the clicks did change something; otherwise the restore below would prove nothing.
    EXPECT_NE(States(), (std::vector<std::uint8_t>{2, 0, 1, 0, 1}));
    shown.btnCancel->click();
  });
  // Called directly rather than through the page, which drops the result.
  EXPECT_FALSE(dialog.Execute(page_->Icon()));
  EXPECT_EQ(States(), before);
  EXPECT_EQ(settings_.GenreSelectionText, selection);
}

}  // namespace
}  // namespace qv
