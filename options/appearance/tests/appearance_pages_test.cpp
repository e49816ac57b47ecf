/*
 * Drives the display, grid and skin pages through the shared PageTest fixture, which supplies the
 * page, its host widget, the settings and the language. Each fixture class passes a function that
 * makes its page. The tests then call the page's methods or click its controls and compare widget
 * state, settings and texts, and several also save a rendered snapshot.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "download/editions/modifier_std.h"
#include "foundation/files/global_paths.h"
#include "foundation/settings/user.h"
#include "options/appearance/fra_brws.h"
#include "options/appearance/fra_disp.h"
#include "options/appearance/fra_skin.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/hyperlink_label.h"

namespace qv {
namespace {

class DisplayPageTest : public PageTest<TfraDisp> {
protected:
  DisplayPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraDisp>(Host); }) {}
};

TEST_F(DisplayPageTest, APlacementBeyondTheEntriesSelectsTheLast) {
  // The cases below rest on four entries, as the highest index is then 3.
  ASSERT_EQ(page_->boxWinS->count(), 4);
  const struct {
    std::uint8_t value;
    int entry;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {9, 3}};
  for (const auto& c : cases) {
    page_->SetPlacement(c.value);
    EXPECT_EQ(page_->boxWinS->currentIndex(), c.entry) << int(c.value);
    // Placement returns the entry and not the value passed in, so 9 comes back as 3.
    EXPECT_EQ(page_->Placement(), c.entry);
  }
  page_->ShowMonitorCount();
  // The expected text assumes that the test runs with a single screen and German texts.
  EXPECT_EQ(page_->labMonCount->text().toStdString(), "1 Bildschirm(e) gefunden");
  SaveSnapshot(RenderWidget(*page_), "options_display_page");
}

class GridPageTest : public PageTest<TfraBrws> {
protected:
  GridPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraBrws>(Host); }) {}
  TModifierStd edition_;
};

TEST_F(GridPageTest, LoadsAndStoresEveryOption) {
  // The values are mixed on purpose, so that two options swapped between load and store are likely
  // to show up.
  settings_.DetailOnClick = true;
  settings_.ShowExtraTitelLine = false;
  settings_.OrderSynchron = true;
  settings_.ShowSubtitleSymbol = true;
  settings_.KeyboardNavigation = false;
  settings_.ShowPictures = true;
  settings_.SoftMotion = false;
  page_->LoadSettings(settings_, &edition_);
  EXPECT_TRUE(page_->btnBwsSynchron->Down());
  EXPECT_FALSE(page_->btnBwsOptimized->Down());
  SaveSnapshot(RenderWidget(*page_), "options_grid_page");
  // Clicking the optimised order must also release btnBwsSynchron, the button StoreSettings reads;
  // that is why OrderSynchron is expected to be false below.
  page_->btnBwsOptimized->click();
  page_->btnShowWBrakedTitels->click();
  // A fresh TUser receives the values, so nothing can pass merely because it was still there from
  // settings_.
  TUser stored;
  page_->StoreSettings(stored);
  EXPECT_TRUE(stored.DetailOnClick);
  EXPECT_TRUE(stored.ShowExtraTitelLine);
  EXPECT_FALSE(stored.OrderSynchron);
  EXPECT_TRUE(stored.ShowSubtitleSymbol);
  EXPECT_FALSE(stored.KeyboardNavigation);
  EXPECT_TRUE(stored.ShowPictures);
  EXPECT_FALSE(stored.SoftMotion);
}

TEST_F(GridPageTest, AForcedKeyboardNavigationIsOnAndHidden) {
  edition_.ForceKeyboardNavigation = 1;
  settings_.KeyboardNavigation = false;
  page_->LoadSettings(settings_, &edition_);
  EXPECT_TRUE(page_->btnKeyboardNav->isHidden());
  // Stores into the same settings that held false, which shows that the forced state replaces the
  // user's value.
  page_->StoreSettings(settings_);
  EXPECT_TRUE(settings_.KeyboardNavigation);
}

class SkinPageTest : public PageTest<TfraSkin> {
protected:
  // The page's constructor merely keeps the address of edition_, so a test can alter the edition
  // afterwards and the next LoadSkinList uses the new values.
  SkinPageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraSkin>(Host, &edition_, "www.quorvane.de"); }) {
    saved_ = GlobalPaths.SkinFolder;
    // boxSkinChange looks only in SkinFolder, so it has to point to the folder of the standard
    // skin. GlobalPaths outlives the test, hence the saved value and its return in the destructor.
    GlobalPaths.SkinFolder = std::filesystem::path(QV_STANDARD_SKIN).parent_path().string();
  }
  ~SkinPageTest() override { GlobalPaths.SkinFolder = saved_; }
  TModifierStd edition_;
  std::string saved_;
};

TEST_F(SkinPageTest, AMissingStoredSkinIsRefusedWithItsErrorCode) {
  // The stored skin isn't in the list, so nothing is selected and the entry's text is empty. The
  // page then tries the bare name ".qvrskin", can't load it and reports ErrSkinHeader.
  page_->LoadSkinList({QV_STANDARD_SKIN}, "/skins/gone.qvrskin");
  EXPECT_EQ(page_->boxSkin->currentIndex(), -1);
  EXPECT_TRUE(page_->ChosenSkinFile.empty());
  EXPECT_FALSE(page_->labError->isHidden());
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraSkin::ErrSkinHeader));
  SaveSnapshot(RenderWidget(*page_), "options_skin_refused");
}

// The shipped skin belongs to no edition: accepted where neutral skins are, else refused.
TEST_F(SkinPageTest, NeutralSkinsFollowTheEditionsSwitch) {
  // Differs from the skin's edition 0, so the match by number fails and AcceptNeutralSkins alone
  // decides.
  edition_.EditionNumber = 2;
  const struct {
    std::uint8_t acceptNeutral;
    std::string chosen;
  } cases[] = {{1, "standard.qvrskin"}, {0, ""}};
  for (const auto& c : cases) {
    edition_.AcceptNeutralSkins = c.acceptNeutral;
    page_->LoadSkinList({QV_STANDARD_SKIN}, QV_STANDARD_SKIN);
    // The entry stays selected even when the skin is refused; just ChosenSkinFile is emptied.
    EXPECT_EQ(page_->boxSkin->currentIndex(), 0);
    EXPECT_EQ(page_->ChosenSkinFile, c.chosen) << int(c.acceptNeutral);
    EXPECT_EQ(page_->labError->isHidden(), !c.chosen.empty());
  }
  // The refused case comes last in the table, so its message is still on the page here.
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraSkin::ErrSkinEdition));
  // Accepts the skin again, so that the name check and the snapshot see a filled page.
  edition_.AcceptNeutralSkins = 1;
  page_->LoadSkinList({QV_STANDARD_SKIN}, QV_STANDARD_SKIN);
  EXPECT_FALSE(page_->labSkinName->text().isEmpty());
  SaveSnapshot(RenderWidget(*page_), "options_skin_page");
}

// The link under the skin's author leads to the provider's page with more skins; without an
// address there is no link.
TEST_F(SkinPageTest, TheLinkOpensTheProvidersPageForMoreSkins) {
  // Stands in for the system's way of opening links and records the targets, so no browser starts
  // during the test.
  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed{shell};
  // The host is made as large as the page and shown, because isVisible needs visible parents and
  // the click needs the link within the window.
  host_.resize(page_->size());
  ASSERT_TRUE(ShowActive(host_));
  page_->LoadSkinList({QV_STANDARD_SKIN}, QV_STANDARD_SKIN);
  THyperlinkLabel& link = *page_->HyperlinkLabel1;
  EXPECT_TRUE(link.isVisible());
  EXPECT_EQ(link.Caption(), language_.GetText(TfraSkin::TextMoreSkins));
  EXPECT_EQ(&WidgetAt(host_, link.geometry().center()), &link) << "nothing covers the link";
  UserClick(link, {5, 5});
  EXPECT_EQ(shell.opened, std::vector<std::string>{"http://www.quorvane.de"});

  TfraSkin without(&host_, &edition_, "");
  // isHidden reports an explicit hide. isVisible would be false here in any case, since this
  // second page is never shown.
  EXPECT_TRUE(without.HyperlinkLabel1->isHidden());
}

}  // namespace
}  // namespace qv
