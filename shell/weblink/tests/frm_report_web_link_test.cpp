/*
 * Drives the real dialog through its modal loop and checks the enciphered report, the list of
 * pending reports, the OK rule and the German texts. Run starts the dialog and lets a callback
 * play the user once it is showing; most checks then read the settings that Execute has changed.
 * Deciphered turns a report back into readable text.
 */
#include "shell/weblink/frm_report_web_link.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "foundation/codecs/pc1.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/user.h"
#include "platform/core/text.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/tests/standard_look.h"

namespace qv {
namespace {

// Undoes WebLinkReportText in reverse order: first the cipher, with the same key, then the code
// page back to UTF-8.
std::string Deciphered(const std::string& Letters) {
  return Win1252ToUtf8(PC1DecryptString(Letters, TCodePageBytes::FromBytes("tzAW")));
}

class ReportWebLinkTest : public ::testing::Test {
protected:
  ReportWebLinkTest() {
    TestApplication();
    // Skin and language are set up before a test builds its dialog, because the dialog's
    // constructor already applies the skin.
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
    dat_.Kanum = 4711;
    dat_.Title = "Stra\xC3\x9F" "e der Lieder";
  }
  // The members are destroyed after this body, so the services are reset first and do not keep
  // pointing at a skin or language that is gone.
  ~ReportWebLinkTest() override { WindowServices() = {}; }

  // Runs the dialog; while it shows, Act plays the user.
  bool Run(TfrmReportWebLink& Dialog, const std::function<void(TfrmReportWebLink&)>& Act) {
    // The timer fires only when the dialog's own event loop runs, which is after Execute has set
    // the title. Capturing by reference works because Execute does not return before that.
    QTimer::singleShot(0, &Dialog, [&] {
      Act(Dialog);
      // An Act that leaves the dialog open would block the test for good, so it is cancelled here.
      if (Dialog.ModalResult == mrNone) Dialog.ModalResult = mrCancel;
    });
    return Dialog.Execute(dat_);
  }

  TSkinNew skin_;
  TLanguage language_;
  TUser settings_;
  TTVDat dat_;
};

TEST_F(ReportWebLinkTest, TheReportNamesChannelTitleAndAddressEnciphered) {
  const std::string letters = WebLinkReportText(dat_, "http://www.sender.test/lieder");
  // The cipher text uses only the letters a to p, so it can follow the address without escaping.
  EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnop"), std::string::npos);
  EXPECT_EQ(Deciphered(letters), "UID=0004711;name=Stra\xC3\x9F" "e der Lieder;url=http://www.sender.test/lieder");
  // The number is padded to seven digits, so even 0 gives a full field.
  dat_.Kanum = 0;
  EXPECT_EQ(Deciphered(WebLinkReportText(dat_, "x")), "UID=0000000;name=Stra\xC3\x9F" "e der Lieder;url=x");
}

TEST_F(ReportWebLinkTest, EachConfirmedReportAddsOneEntryTheSameOneTwiceTwo) {
  for (int i = 0; i < 2; ++i) {
    // A new dialog for each round; only settings_ carries over, which is what lets the list grow
    // to two.
    TfrmReportWebLink dialog(settings_, "http://report.test/?r=");
    EXPECT_TRUE(Run(dialog, [](TfrmReportWebLink& d) {
      EXPECT_EQ(d.labCast->text().toStdString(), "Stra\xC3\x9F" "e der Lieder");
      d.ediURL->setText("http://www.sender.test/lieder");
      d.btnOK->click();
    }));
  }
  ASSERT_EQ(settings_.ReportedWebLinks.size(), 2u);
  EXPECT_EQ(settings_.ReportedWebLinks[0], settings_.ReportedWebLinks[1]);
  EXPECT_EQ(settings_.ReportedWebLinks[0], "http://report.test/?r=" + WebLinkReportText(dat_, "http://www.sender.test/lieder"));

  // An address is entered before cancelling, so it is the cancel and not an empty field that keeps
  // the list at two.
  TfrmReportWebLink cancelled(settings_, "http://report.test/?r=");
  EXPECT_FALSE(Run(cancelled, [](TfrmReportWebLink& d) {
    d.ediURL->setText("http://www.sender.test/");
    d.btnCancel->click();
  }));
  EXPECT_EQ(settings_.ReportedWebLinks.size(), 2u);
}

TEST_F(ReportWebLinkTest, AnEmptyAddressCanBeConfirmedNeitherByButtonNorByEnter) {
  TfrmReportWebLink dialog(settings_, "http://report.test/?r=");
  EXPECT_FALSE(Run(dialog, [](TfrmReportWebLink& d) {
    EXPECT_FALSE(d.btnOK->isEnabled());
    // Clicking a disabled button has no effect, so the result must still be mrNone after this and
    // the Enter key.
    d.btnOK->click();
    int key = VK_RETURN;
    d.FormKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(d.ModalResult, mrNone);
    d.ediURL->setText("w");
    EXPECT_TRUE(d.btnOK->isEnabled());
    // Emptying the field again must disable OK, not just the first state of the dialog.
    d.ediURL->clear();
    EXPECT_FALSE(d.btnOK->isEnabled());
  }));
  EXPECT_TRUE(settings_.ReportedWebLinks.empty());

  // The first dialog ended as cancelled by Run, so the Enter key gets a new one.
  TfrmReportWebLink entered(settings_, "http://report.test/?r=");
  EXPECT_TRUE(Run(entered, [](TfrmReportWebLink& d) {
    d.ediURL->setText("http://www.sender.test/");
    int key = VK_RETURN;
    d.FormKeyDown(key, Qt::NoModifier);
  }));
  EXPECT_EQ(settings_.ReportedWebLinks.size(), 1u);
}

TEST_F(ReportWebLinkTest, ShowsItsGermanTexts) {
  // No report is confirmed here, so the report address can be empty; Run cancels the dialog after
  // the snapshot.
  TfrmReportWebLink dialog(settings_, "");
  Run(dialog, [](TfrmReportWebLink& d) {
    d.labCast->setText("Stra\xC3\x9F" "e der Lieder");
    d.ediURL->setText("http://www.sender.test/lieder");
    EXPECT_EQ(d.Caption(), "Web-Link melden");
    EXPECT_EQ(d.laburl->text().toStdString(), "Internetadresse:");
    // The first letter is left out because the accelerator mark may stand before or after it.
    EXPECT_NE(d.btnCancel->Caption().find("bbrechen"), std::string::npos);
    EXPECT_NE(d.btnOK->Caption().find('&'), d.btnCancel->Caption().find('&')) << "distinct accelerator letters";
    SaveSnapshot(RenderWidget(d), "report_web_link");
  });
}

}  // namespace
}  // namespace qv
