#include <gtest/gtest.h>

#include <filesystem>

#include "download/editions/modifier_std.h"
#include "foundation/files/global_paths.h"
#include "foundation/settings/user.h"
#include "options/appearance/fra_brws.h"
#include "options/appearance/fra_disp.h"
#include "options/appearance/fra_skin.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

class DisplayPageTest : public PageTest<TfraDisp> {
protected:
  DisplayPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraDisp>(Host); }) {}
};

TEST_F(DisplayPageTest, APlacementBeyondTheEntriesSelectsTheLast) {
  ASSERT_EQ(page_->boxWinS->count(), 4);
  const struct {
    std::uint8_t value;
    int entry;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {9, 3}};
  for (const auto& c : cases) {
    page_->SetPlacement(c.value);
    EXPECT_EQ(page_->boxWinS->currentIndex(), c.entry) << int(c.value);
    EXPECT_EQ(page_->Placement(), c.entry);
  }
  page_->ShowMonitorCount();
  EXPECT_EQ(page_->labMonCount->text().toStdString(), "1 Bildschirm(e) gefunden");
  SaveSnapshot(RenderWidget(*page_), "options_display_page");
}

class GridPageTest : public PageTest<TfraBrws> {
protected:
  GridPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraBrws>(Host); }) {}
  TModifierStd edition_;
};

TEST_F(GridPageTest, LoadsAndStoresEveryOption) {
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
  page_->btnBwsOptimized->click();
  page_->btnShowWBrakedTitels->click();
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
  page_->StoreSettings(settings_);
  EXPECT_TRUE(settings_.KeyboardNavigation);
}

class SkinPageTest : public PageTest<TfraSkin> {
protected:
  SkinPageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraSkin>(Host, &edition_); }) {
    saved_ = GlobalPaths.SkinFolder;
    GlobalPaths.SkinFolder = std::filesystem::path(QV_STANDARD_SKIN).parent_path().string();
  }
  ~SkinPageTest() override { GlobalPaths.SkinFolder = saved_; }
  TModifierStd edition_;
  std::string saved_;
};

TEST_F(SkinPageTest, AMissingStoredSkinIsRefusedWithItsErrorCode) {
  page_->LoadSkinList({QV_STANDARD_SKIN}, "/skins/gone.qvrskin");
  EXPECT_EQ(page_->boxSkin->currentIndex(), -1);
  EXPECT_TRUE(page_->ChosenSkinFile.empty());
  EXPECT_FALSE(page_->labError->isHidden());
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraSkin::ErrSkinHeader));
  SaveSnapshot(RenderWidget(*page_), "options_skin_refused");
}

// The shipped skin belongs to no edition: accepted where neutral skins are, else refused.
TEST_F(SkinPageTest, NeutralSkinsFollowTheEditionsSwitch) {
  edition_.EditionNumber = 2;
  const struct {
    std::uint8_t acceptNeutral;
    std::string chosen;
  } cases[] = {{1, "standard.qvrskin"}, {0, ""}};
  for (const auto& c : cases) {
    edition_.AcceptNeutralSkins = c.acceptNeutral;
    page_->LoadSkinList({QV_STANDARD_SKIN}, QV_STANDARD_SKIN);
    EXPECT_EQ(page_->boxSkin->currentIndex(), 0);
    EXPECT_EQ(page_->ChosenSkinFile, c.chosen) << int(c.acceptNeutral);
    EXPECT_EQ(page_->labError->isHidden(), !c.chosen.empty());
  }
  EXPECT_EQ(page_->labError->text().toStdString(), language_.GetText(TfraSkin::ErrSkinEdition));
  edition_.AcceptNeutralSkins = 1;
  page_->LoadSkinList({QV_STANDARD_SKIN}, QV_STANDARD_SKIN);
  EXPECT_FALSE(page_->labSkinName->text().isEmpty());
  SaveSnapshot(RenderWidget(*page_), "options_skin_page");
}

}  // namespace
}  // namespace qv
