/*
 * Loads the extras page from a settings object, an edition and the registry, works its controls as
 * a user would, and compares what it stores. One test takes the path with everything offered, the
 * other the path with the edition's switches off. The registry helpers use the same key and value
 * name as the page, so both sides meet in one value.
 */
#include <gtest/gtest.h>

#include "download/editions/modifier_std.h"
#include "foundation/settings/user.h"
#include "options/extras/fra_extr.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/core/registry.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

QIcon TrayPicture() {
  QPixmap picture(16, 16);
  picture.fill(Qt::red);
  return QIcon(picture);
}

// The edition comes before the page, whose texts name the product.
struct EditionHolder {
  TModifierStd edition_;
};

// EditionHolder must stay the first base. Bases are built in the order they are listed, and the
// function given to PageTest binds the language to edition_, which therefore has to exist by then.
class ExtrasPageTest : public EditionHolder, public PageTest<TfraExtr> {
protected:
  ExtrasPageTest()
      : PageTest([this](QWidget* Host, TLanguage& Language, TUser&) {
          BindLanguageToEdition(Language, edition_);
          return std::make_unique<TfraExtr>(Host, TrayPicture());
        }) {}

  // ASSERT_TRUE needs a function that returns void; when it fails it leaves this helper, not the
  // calling test.
  static void WriteHideStartWindow(bool Value) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteBool(TfraExtr::HideStartWindowValue, Value);
  }
  // A key that cannot be opened reads as false, just like a stored false.
  static bool ReadHideStartWindow() {
    TRegistry registry;
    return registry.OpenKeyReadOnly(GlobalRegistryKey) && registry.ReadBool(TfraExtr::HideStartWindowValue);
  }
};

TEST_F(ExtrasPageTest, LoadsAndStoresTheOptionsAndTheStartWindowValue) {
  settings_.ShowClock = true;
  settings_.ShowWordExport = false;
  // Beyond the three entries on purpose: loading must bring it down to index 2.
  settings_.StandbyMode = 7;
  WriteHideStartWindow(true);
  page_->LoadSettings(settings_, &edition_);
  EXPECT_TRUE(page_->btnShowClock->Down());
  EXPECT_FALSE(page_->btnShowWordExport->Down());
  EXPECT_TRUE(page_->btnNeverShowStart->Down());
  ASSERT_EQ(page_->boxGotoStandby->count(), 3);
  EXPECT_EQ(page_->boxGotoStandby->currentIndex(), 2) << "limited to the entries";
  EXPECT_TRUE(page_->boxGotoStandby->isEnabled());
  SaveSnapshot(RenderWidget(*page_), "options_extras_page");

  // Each click reverses the loaded state: the export goes from off to on, the start-window value
  // from true to false.
  page_->btnShowWordExport->click();
  page_->btnNeverShowStart->click();
  page_->boxGotoStandby->setCurrentIndex(1);
  TUser stored;
  page_->StoreSettings(stored);
  page_->StoreHideStartWindow();
  EXPECT_TRUE(stored.ShowClock);
  EXPECT_TRUE(stored.ShowWordExport);
  EXPECT_EQ(stored.StandbyMode, 1);
  EXPECT_FALSE(ReadHideStartWindow());
}

// Switched-off options are hidden and off; a start-window value of another type counts as up.
TEST_F(ExtrasPageTest, TheEditionsSwitchesHideAndDisable) {
  edition_.ClockOption = 0;
  edition_.WordExportOption = 0;
  edition_.StandbyOption = 0;
  settings_.ShowClock = true;
  settings_.ShowWordExport = true;
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteString(TfraExtr::HideStartWindowValue, "ja");
  }
  page_->LoadSettings(settings_, &edition_);
  EXPECT_TRUE(page_->btnShowClock->isHidden());
  EXPECT_TRUE(page_->btnShowWordExport->isHidden());
  EXPECT_FALSE(page_->btnNeverShowStart->Down());
  EXPECT_FALSE(page_->boxGotoStandby->isEnabled());
  // Stored into the object it was loaded from, so both true values must turn false.
  page_->StoreSettings(settings_);
  EXPECT_FALSE(settings_.ShowClock);
  EXPECT_FALSE(settings_.ShowWordExport);
}

}  // namespace
}  // namespace qv
