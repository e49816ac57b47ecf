/*
 * Checks the about page with a full brand pack, with one lacking forum and shop, and with neither
 * pack nor logo. The fixture prepares a pack and an edition, and each test changes what it needs
 * before calling LoadAbout. Two tests also save a snapshot of the drawn page.
 */
#include <gtest/gtest.h>

#include "download/editions/modifier_std.h"
#include "download/inventory/brandpack.h"
#include "foundation/support/sys_info.h"
#include "options/about/fra_abou.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/gui/shell_open.h"
#include "ui/controls/hyperlink_label.h"

namespace qv {
namespace {

class AboutPageTest : public PageTest<TfraAbou> {
protected:
  // The page needs neither the language nor the user that the base fixture offers.
  AboutPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraAbou>(Host); }) {
    edition_.ModuleFileName = QV_STRUCT_KV_PATH;
    pack_.FirmUrlText = "www.quorvane.de";
    pack_.ServiceMailText = "service@quorvane.de";
    pack_.ForumUrl = "https://forum.quorvane.de";
    pack_.ShopUrl = "https://shop.quorvane.de";
  }
  TModifierStd edition_;
  TBrandpack pack_;
};

TEST_F(AboutPageTest, ShowsTheVersionTheAddressesAndTheEditionsLogo) {
  page_->LoadAbout(&pack_, &edition_);
  EXPECT_EQ(page_->labVersion->text().toStdString(), "Version " + GlobalVersionInfo.Text + "    (Build" +
                                                         std::to_string(GlobalVersionInfo.Build) + ")");
  EXPECT_EQ(page_->labFirmURL->Caption(), "www.quorvane.de");
  EXPECT_EQ(page_->hllBuy->Caption(), "https://shop.quorvane.de");
  for (QWidget* line : std::initializer_list<QWidget*>{page_->labForum, page_->hhlForum, page_->labBy, page_->hllBuy})
    EXPECT_FALSE(line->isHidden());
  // Stops the test on a mismatch, because the next check calculates with 325.
  ASSERT_EQ(page_->imgLogo->width(), 325);
  EXPECT_EQ(page_->imgLogo->x(), (page_->width() - 325) / 3);
  SaveSnapshot(RenderWidget(*page_), "options_about_page");

  // The links open as web and mail addresses.
  TFakeShellOpen shell;
  // Takes the clicks below for this scope, so that they are recorded in `opened`.
  ScopedService<TShellOpen> installed{shell};
  page_->labFirmURL->Click();
  page_->labFirmServiceMail->Click();
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"http://www.quorvane.de", "mailto:service@quorvane.de"}));
}

TEST_F(AboutPageTest, APackWithoutForumAndShopHidesThoseLines) {
  pack_.ForumUrl.clear();
  pack_.ShopUrl.clear();
  page_->LoadAbout(&pack_, &edition_);
  // isHidden reports the widget's own state, whereas isVisible would also depend on its parents
  // being shown.
  for (QWidget* line : std::initializer_list<QWidget*>{page_->labForum, page_->hhlForum, page_->labBy, page_->hllBuy})
    EXPECT_TRUE(line->isHidden());
  // The web line does not give way with the others.
  EXPECT_FALSE(page_->labFirmURL->isHidden());
  SaveSnapshot(RenderWidget(*page_), "options_about_page_short");
}

// An edition module without the logo leaves the place empty; a narrow page puts it at the edge.
TEST_F(AboutPageTest, WithoutTheLogoTheLogoPlaceStaysEmpty) {
  // A path with no module behind it, so no picture can be loaded.
  edition_.ModuleFileName = folder_.Path() + "/missing.so";
  page_->LoadAbout(nullptr, &edition_);
  EXPECT_TRUE(page_->imgLogo->pixmap().isNull());
  EXPECT_TRUE(page_->labFirmURL->Caption().empty());
  // Makes the label wider than the page: at a width of 480, (480 - 600) / 3 = -40 would be raised
  // to 0.
  page_->imgLogo->resize(600, 10);
  page_->CenterLogo();
  EXPECT_EQ(page_->imgLogo->x(), 0);
}

}  // namespace
}  // namespace qv
