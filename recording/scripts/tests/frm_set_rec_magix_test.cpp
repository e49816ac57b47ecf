// The video-editor recorder's setup window, as the recorder opens it.
#include "recording/scripts/frm_set_rec_magix.h"

#include <fstream>

#include <QApplication>
#include <QTimer>

#include "foundation/support/language.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "recording/scripts/recorder_magix.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

// Gives each test a recorder that is set up entirely from the test's own folder: script file,
// registry and the entry that leads from one to the other.
class SetRecMagixWindow : public WindowTest {
protected:
  SetRecMagixWindow() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    // Has to come before the registry is opened below, so that the key is created under the test's
    // folder.
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    std::ofstream(Script()) << "dorecord rec\n";
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(registry.OpenKey(TRecorderMagix::RegistryKey, true));
    registry.WriteString(TRecorderMagix::RegistryValue, Script());
    // Initialize comes last, when the script path is already in the registry; the window is later
    // expected to show that path.
    recorder_.Initialize();
  }
  std::string Script() const { return folder_.Path() + "/quorvane.txt"; }

  // Acts on the window once it is shown modally.
  static void WhileShown(std::function<void(TfrmSetRecMagix&)> Action) {
    // ShowSetup blocks while the window is open, so the action must be queued before the call and
    // runs from the window's event loop. It is captured by value because WhileShown has returned
    // by then.
    QTimer::singleShot(0, [Action] {
      if (auto* window = dynamic_cast<TfrmSetRecMagix*>(QApplication::activeModalWidget())) Action(*window);
    });
  }

  ScopedEnvironment env_;
  TLanguage language_;
  TRecorderMagix recorder_;
};

TEST_F(SetRecMagixWindow, ShowsThePathAndTheMakerAndClosesWithEnter) {
  // If no matching window is active, the action is silently left out; this flag makes the test
  // notice that its expectations were not run.
  bool shown = false;
  WhileShown([&](TfrmSetRecMagix& window) {
    shown = true;
    EXPECT_EQ(window.WorkRect().Width, TfrmSetRecMagix::ClientWidth);
    EXPECT_EQ(window.WorkRect().Height, TfrmSetRecMagix::ClientHeight);
    EXPECT_EQ(window.Caption(), "Magix Setup");
    EXPECT_EQ(window.labPath->text().toStdString(), "Pfad der Schnittstellendefinition");
    EXPECT_EQ(window.ediSetupFilePath->text().toStdString(), Script());
    EXPECT_FALSE(window.ediSetupFilePath->isEnabled());
    EXPECT_EQ(window.labTitel->text().toStdString(), "MAGIX TV/Videorecorder (2005) Schnittstelle");
    EXPECT_EQ(window.labFirm->Target(), "http://www.magix.de");
    SaveSnapshot(RenderWidget(window), "magix_setup");
    // Enter counts wherever the focus is.
    window.ediSetupFilePath->setEnabled(true);
    // A disabled field cannot take the focus, hence the enabling just before. The key press then
    // shows that Enter closes the window even from an edit field.
    window.ediSetupFilePath->setFocus();
    PressKey(&window, Qt::Key_Return);
  });
  EXPECT_EQ(recorder_.ShowSetup(), 0);
  EXPECT_TRUE(shown);

  // The timer fires once, so the second opening needs its own action. Closing without Enter must
  // give 2 instead of 0.
  WhileShown([](TfrmSetRecMagix& window) { window.Close(); });
  EXPECT_EQ(recorder_.ShowSetup(), 2);
}

}  // namespace
}  // namespace qv
