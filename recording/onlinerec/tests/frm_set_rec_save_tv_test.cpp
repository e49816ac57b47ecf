/*
 * Drives the Save.TV settings form against a fake service and checks what it shows and what it
 * leaves in the recorder. The fixture sets the language, starts the service, points the recorder
 * at it and only then initialises the recorder. Two tests fill the form's fields directly; the
 * others go through the recorder's ShowSetup, which blocks in a modal dialog, so the user's
 * actions are put on a timer before the call.
 */
#include "recording/onlinerec/frm_set_rec_save_tv.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "foundation/support/language.h"
#include "platform/gui/testing/modal_stand_in.h"
#include "platform/gui/testing/user_input.h"
#include "recording/onlinerec/recorder_save_tv.h"
#include "recording/onlinerec/tests/save_tv_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/tests/window_test_support.h"

namespace qv::test {
namespace {

class SaveTVSettingsForm : public WindowTest {
protected:
  SaveTVSettingsForm() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    // The title is a callable; the form's heading puts its result in front, as in "Quorvane -
    // Save.tv - Schnittstelle".
    language_.ProductTitle = [] { return std::string("Quorvane"); };
    EXPECT_TRUE(server_.Start());
    UseFakeService(recorder_, server_, folder_);
    recorder_.Initialize();
  }

  static std::string Shown(const QLabel* label) { return label->text().toStdString(); }

  TLanguage language_;
  // Declared before the recorder, so the recorder is destroyed first, while the service still
  // exists.
  peers::TOnlineRecServer server_{"anna", AccountPassword};
  TRecorderSaveTV recorder_;
};

TEST_F(SaveTVSettingsForm, ShowsTheAccountMaskedAndTheFolder) {
  TfrmSetRecSaveTV form;
  form.Prepare(recorder_);
  EXPECT_EQ(form.Caption(), "Save.TV - Interface");
  EXPECT_EQ(Shown(form.Label7), "Quorvane - Save.tv - Schnittstelle");
  EXPECT_EQ(form.ediName->text().toStdString(), "anna");
  EXPECT_EQ(form.ediPass->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Shown(form.labLastLogin), "Letzter erfolgreicher Login: unbekannt");
  EXPECT_EQ(Shown(form.labDir1), "Verzeichnis für lokale Einstellungen:");
  EXPECT_EQ(Shown(form.labDir2), recorder_.SettingsFolder);
  EXPECT_EQ(form.Label6->Hyperlink(), recorder_.VendorUrl);
  EXPECT_EQ(form.Button1->Caption(), "&Login prüfen");
  form.show();
  SaveSnapshot(RenderWidget(form), "savetv_settings");
}

TEST_F(SaveTVSettingsForm, TheCheckButtonTellsWhatIsMissingOrWhenItSucceeded) {
  TfrmSetRecSaveTV form;
  form.Prepare(recorder_);
  struct TCase {
    const char* name;
    const char* password;
    const char* shown;  // the start of the line
  };
  // The successful row has to stay last: the comparison after the loop reads the text that row
  // left in the label.
  for (const TCase& c : {TCase{"", "x", "Login Name nicht definiert, bitte bei Save.TV anmelden"},
                         TCase{"anna", "", "Passwort fehlt."},
                         TCase{"anna", "falsch", "Benutzername oder Passwort falsch"},
                         TCase{"anna", AccountPassword, "Login erfolgreich geprüft am :"}}) {
    form.ediName->setText(QString::fromUtf8(c.name));
    form.ediPass->setText(QString::fromUtf8(c.password));
    form.Button1Click();
    // rfind with position 0 can match only at the beginning, so this is a prefix test; the success
    // line goes on with a time.
    EXPECT_EQ(Shown(form.labLastLogin).rfind(c.shown, 0), 0u) << c.name << "/" << c.password << ": "
                                                               << Shown(form.labLastLogin);
  }
  EXPECT_EQ(Shown(form.labLastLogin), "Login erfolgreich geprüft am :" + DateTimeText(recorder_.LastSuccessfulLogin));
  // The check left the stored account alone.
  EXPECT_EQ(recorder_.AccountName, "anna");
  // front() is the oldest pending line, which the first row caused with its empty name.
  EXPECT_EQ(recorder_.PendingErrors.front().Text, "Save-TV: error login: Kein Username definiert");
}

TEST_F(SaveTVSettingsForm, OkTakesTheAccountAndCancelKeepsIt) {
  struct TCase {
    bool ok;
    int result;
    const char* kept;
  };
  // Cancel goes first, while the stored account is still "anna"; OK replaces it with "bert".
  for (const TCase& c : {TCase{false, 2, "anna"}, TCase{true, 0, "bert"}}) {
    // ShowSetup returns only after the dialog has closed, so the click is queued beforehand and
    // runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TfrmSetRecSaveTV*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->ediName->setText("bert");
      (c.ok ? form->btnOK : form->btnCancel)->click();
    });
    EXPECT_EQ(recorder_.ShowSetup(), c.result);
    EXPECT_EQ(recorder_.AccountName, c.kept);
  }
}

// Opened from the recorder list, a modal dialog, the form belongs to the list; the user types
// the account into it and takes it with OK.
TEST_F(SaveTVSettingsForm, OpenedFromAModalDialogItBelongsToItAndTakesTheTypedAccount) {
  // Differs from both results of ShowSetup seen above, 0 and 2, so a 0 at the end shows that the
  // call took place.
  std::int32_t result = -1;
  TModalStandIn list([&] { result = recorder_.ShowSetup(); });
  ASSERT_TRUE(list.Show());
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* form = dynamic_cast<TfrmSetRecSaveTV*>(QApplication::activeModalWidget());
    // While the list is still the active modal widget the cast gives null, and the timer tries
    // again 10 ms later.
    if (!form || !QTest::qWaitForWindowActive(form)) return;
    user.stop();
    EXPECT_EQ(form->parentWidget(), &list);
    SystemClick(*form->ediName, form->ediName->rect().center());
    // Selects the "anna" already in the field, so that the typed name replaces it instead of being
    // added to it.
    EXPECT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
    EXPECT_TRUE(UserTypes("bert"));
    SystemClick(*form->btnOK, form->btnOK->rect().center());
  });
  user.start();
  list.ClickOpen();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(recorder_.AccountName, "bert");
}

}  // namespace
}  // namespace qv::test
