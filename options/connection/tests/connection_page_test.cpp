/*
 * Checks the connection page and its two dialogs on real widgets. The page tests load settings,
 * click, and store them again; the proxy tests follow a set of values through the dialog, the
 * page, the settings and the user file. Dialogs are modal, so each test first gives WhileShown the
 * steps to carry out and then opens the window, which returns once those steps have pressed a
 * button.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "download/inventory/brandpack.h"
#include "foundation/gui/translate_components.h"
#include "foundation/settings/user.h"
#include "options/connection/fra_conn.h"
#include "options/connection/frm_proxy.h"
#include "options/connection/frm_server.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

// Holds the page as a member although host_ is its Qt parent. host_ must stay declared first:
// members are destroyed in reverse order, so the page leaves its parent before host_ would delete
// its children. brandpack_ is constructed after the page, which works because the page's
// constructor only stores the address.
class ConnectionPageTest : public OptionPageTest {
protected:
  ConnectionPageTest() {
    page_.resize(461, 363);
    // Also fills the days box, whose entries come with the translation.
    TranslateComponents(language_, &page_);
    page_.ApplySkin();
  }
  QWidget host_;
  TfraConn page_{&host_, &brandpack_};
  TBrandpack brandpack_;
};

// Each radio enables its own toggles; the pressed states stay as they were.
TEST_F(ConnectionPageTest, DialUpAndLanEnableTheirOwnToggles) {
  settings_.DialUpConnection = true;
  settings_.AutoHangUp = true;
  settings_.LanAutoDownload = true;
  page_.LoadSettings(settings_);
  EXPECT_TRUE(page_.btnAutoHangUp->isEnabled());
  EXPECT_TRUE(page_.btnDialAutoConDetect->isEnabled());
  // The LAN toggle was loaded as pressed, yet is disabled while dial-up is chosen.
  EXPECT_FALSE(page_.btnLANAutoGet->isEnabled());
  SaveSnapshot(RenderWidget(page_), "options_connection_page");

  page_.btnLoadGetLan->click();
  EXPECT_TRUE(page_.btnLoadGetLan->Down());
  EXPECT_FALSE(page_.btnLoadGetDial->Down());
  EXPECT_FALSE(page_.btnAutoHangUp->isEnabled());
  EXPECT_FALSE(page_.btnDialAutoConDetect->isEnabled());
  EXPECT_TRUE(page_.btnLANAutoGet->isEnabled());
  EXPECT_TRUE(page_.btnAutoHangUp->Down());
  EXPECT_TRUE(page_.btnLANAutoGet->Down());

  page_.btnLoadGetDial->click();
  EXPECT_TRUE(page_.btnAutoHangUp->isEnabled());
  EXPECT_FALSE(page_.btnLANAutoGet->isEnabled());

  // Stores with LAN chosen, so the hang-up toggle is disabled at that moment and its setting must
  // survive all the same.
  page_.btnLoadGetLan->click();
  page_.StoreSettings(settings_);
  EXPECT_FALSE(settings_.DialUpConnection);
  EXPECT_TRUE(settings_.AutoHangUp);
}

TEST_F(ConnectionPageTest, DaysAheadLoadAsTheirEntryAndStoreItsDays) {
  // Stops the test here if the translation brought no entries, as the indexes below would mean
  // nothing.
  ASSERT_EQ(page_.boxLoadGetTime->count(), 4);
  EXPECT_EQ(page_.boxLoadGetTime->itemText(1).toStdString(), "7 Tage");
  // The cases stand on both sides of each limit (3 and 4, 7 and 8, 14 and 15), with 0 and 60
  // beyond the ends. The 10 shows that storing gives the entry's days, here 14, and not the number
  // loaded.
  const struct {
    int days, entry, stored;
  } cases[] = {{0, 0, 3}, {3, 0, 3}, {4, 1, 7}, {7, 1, 7}, {8, 2, 14}, {10, 2, 14}, {14, 2, 14}, {15, 3, 21}, {60, 3, 21}};
  for (const auto& c : cases) {
    settings_.DownloadDays = c.days;
    page_.LoadSettings(settings_);
    EXPECT_EQ(page_.boxLoadGetTime->currentIndex(), c.entry) << c.days;
    page_.StoreSettings(settings_);
    EXPECT_EQ(settings_.DownloadDays, c.stored) << c.days;
  }
}

class ProxyDialogTest : public ConnectionPageTest {
protected:
  // In the field order of TProxyValues: 8080 is the standard port and 3128 the proxy's. They
  // differ so that a mix-up of the two would show.
  TProxyValues Filled() { return {true, "8080", true, "geheim", "anna", "3128", "proxy.example"}; }
};

TEST_F(ProxyDialogTest, ShowsThePasswordMaskedAndAnEmptyStandardPortBecomes80) {
  TProxyValues values = Filled();
  TfrmProxy dialog(&brandpack_, &page_);
  WhileShown<TfrmProxy>([](TfrmProxy& shown) {
    EXPECT_EQ(shown.ediProxyPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(shown.ediProxyPassword->text().toStdString(), "geheim");
    EXPECT_TRUE(shown.ediProxy->isEnabled());
    SaveSnapshot(RenderWidget(shown), "options_proxy");
    shown.ediStandardPort->clear();
    shown.ediProxy->setText("neu.example");
    shown.btnOK->click();
  });
  EXPECT_TRUE(dialog.Execute(values));
  EXPECT_EQ(values.StandardPort, "80");
  EXPECT_EQ(values.Host, "neu.example");
  EXPECT_EQ(values.Password, "geheim");
}

TEST_F(ProxyDialogTest, CancelKeepsTheValues) {
  TProxyValues values = Filled();
  TfrmProxy dialog(&brandpack_, &page_);
  WhileShown<TfrmProxy>([](TfrmProxy& shown) {
    shown.ediProxy->setText("anders");
    // Both a typed text and the switch are changed, so the test covers the two kinds of control
    // that Cancel has to discard.
    shown.btnUseProxy->click();
    shown.btnCancel->click();
  });
  EXPECT_FALSE(dialog.Execute(values));
  EXPECT_EQ(values.Host, "proxy.example");
  EXPECT_TRUE(values.UseProxy);
}

// Switched off, the proxy keeps its values and stores them, but the download gets none.
TEST_F(ProxyDialogTest, AProxySwitchedOffKeepsItsValues) {
  page_.LoadSettings(settings_);
  // Set after LoadSettings, which would overwrite Proxy with the values of the settings.
  page_.Proxy = Filled();
  WhileShown<TfrmProxy>([](TfrmProxy& shown) {
    shown.btnUseProxy->click();
    EXPECT_FALSE(shown.ediProxy->isEnabled());
    EXPECT_FALSE(shown.ediProxyPassword->isEnabled());
    EXPECT_FALSE(shown.btnNoCache->isEnabled());
    EXPECT_TRUE(shown.ediStandardPort->isEnabled());
    shown.btnOK->click();
  });
  page_.btnProxy->click();
  page_.StoreSettings(settings_);
  EXPECT_FALSE(settings_.ProxyEnabled);
  EXPECT_EQ(settings_.ProxyHost, "proxy.example");
  EXPECT_EQ(settings_.ProxyKindText, "3128");
  // The standard port lands in ProxyPortText and the proxy's own port in ProxyKindText, whatever
  // the names suggest.
  EXPECT_EQ(settings_.ProxyPortText, "8080");
  EXPECT_EQ(settings_.ProxyPassword, "geheim");
  std::string host, user, password;
  // Starting from -1 proves that the 80 expected below was written by the call; it is neither of
  // the two stored ports.
  int kind = -1, port = -1;
  settings_.GetProxySettings(host, user, password, kind, port);
  EXPECT_TRUE(host.empty());
  EXPECT_TRUE(password.empty());
  EXPECT_EQ(port, 80);
}

// The password the page hands on reaches the user file only in its protected form.
TEST_F(ProxyDialogTest, ThePasswordIsNeverStoredInTheClear) {
  page_.LoadSettings(settings_);
  page_.Proxy = Filled();
  page_.StoreSettings(settings_);
  // An assertion that ends the test, since a missing file would read as empty and the search below
  // would then pass without proving anything.
  ASSERT_TRUE(settings_.SaveToFile());
  std::ifstream file(settings_.FileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("geheim"), std::string::npos);
  TUser reread;
  // The second TUser gets the same key file name before loading, so that it can read back what the
  // first one protected.
  reread.SecretKeyFileName = settings_.SecretKeyFileName;
  ASSERT_TRUE(reread.LoadFromFile(settings_.FileName));
  EXPECT_EQ(reread.ProxyPassword, "geheim");
}

TEST_F(ProxyDialogTest, TheServerListShowsEveryDataServer) {
  for (const char* address : {"http://daten1.example/tv/", "http://daten2.example/tv/"}) {
    auto server = std::make_unique<TConnection>();
    server->MaskText = address;
    // The servers are added before Execute, which is when the dialog reads them.
    brandpack_.Servers.push_back(std::move(server));
  }
  TfrmServer list(&brandpack_, nullptr);
  WhileShown<TfrmServer>([](TfrmServer& shown) {
    EXPECT_EQ(shown.mmoServer->toPlainText().toStdString(), "http://daten1.example/tv/\nhttp://daten2.example/tv/");
    SaveSnapshot(RenderWidget(shown), "options_servers");
    shown.btnOK->click();
  });
  list.Execute();
}

}  // namespace
}  // namespace qv
