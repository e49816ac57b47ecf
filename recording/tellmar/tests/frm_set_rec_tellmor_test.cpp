// The media-centre recorder's setup window, as the recorder opens it.
#include "recording/tellmar/frm_set_rec_tellmor.h"

#include <QApplication>
#include <QTimer>

#include "foundation/support/language.h"
#include "recording/tellmar/recorder_tellmar.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

class SetRecTellmorWindow : public WindowTest {
protected:
  SetRecTellmorWindow() {
    // The checks below compare German captions, so they depend on this language being loaded.
    EXPECT_TRUE(UseShippedLanguage(language_));
    recorder_.SetRecorderFile("/opt/tellmar/Tellvox.exe");
  }
  // Acts on the window once it is shown modally.
  static void WhileShown(std::function<void(TfrmSetRecTellmor&)> Action) {
    // The zero timer fires only once ShowModal runs its event loop, so this has to be called
    // before ShowSetup. The action is captured by value because it runs after this function has
    // returned.
    QTimer::singleShot(0, [Action] {
      if (auto* window = dynamic_cast<TfrmSetRecTellmor*>(QApplication::activeModalWidget())) Action(*window);
    });
  }

  TLanguage language_;
  TRecorderTellmar recorder_;
};

TEST_F(SetRecTellmorWindow, ShowsTheProgramPathAndTakesItOnlyOnOk) {
  bool shown = false;
  WhileShown([&](TfrmSetRecTellmor& window) {
    shown = true;
    EXPECT_EQ(window.Caption(), "Tellmor One");
    EXPECT_EQ(window.labPath->text().toStdString(), "Installationspfad der Tellmar Software");
    EXPECT_EQ(window.btnStandard->Caption(), "&Standard wiederherstellen");
    EXPECT_EQ(window.btnCancel->Caption(), "&Abbrechen");
    EXPECT_EQ(window.ediSetupFilePath->text().toStdString(), "/opt/tellmar/Tellvox.exe");
    SaveSnapshot(RenderWidget(window), "tellmar_setup");
    // Puts the default path into the edit only. Escape then has to leave the recorder's path as it
    // was.
    window.btnStandard->click();
    PressKey(&window, Qt::Key_Escape);
  });
  EXPECT_EQ(recorder_.ShowSetup(), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(recorder_.RecorderFile(), "/opt/tellmar/Tellvox.exe");

  WhileShown([](TfrmSetRecTellmor& window) {
    // Each ShowSetup makes a new window, so the chooser is replaced anew in each round. The empty
    // answer plays a cancelled dialog, and the edit must keep its path.
    window.OpenDialog = [](TfrmSetRecTellmor&, const std::string& Start) {
      EXPECT_EQ(Start, "/opt/tellmar/Tellvox.exe");
      return std::string();
    };
    window.btnChoose->click();
    EXPECT_EQ(window.ediSetupFilePath->text().toStdString(), "/opt/tellmar/Tellvox.exe");
    window.btnStandard->click();
    // Enter acts as OK, so this time the default path reaches the recorder.
    PressKey(&window, Qt::Key_Return);
  });
  EXPECT_EQ(recorder_.ShowSetup(), 0);
  EXPECT_EQ(recorder_.RecorderFile(), TellmarDefaultFile);

  WhileShown([](TfrmSetRecTellmor& window) {
    window.OpenDialog = [](TfrmSetRecTellmor&, const std::string&) { return std::string("/usr/bin/Tellvox"); };
    window.btnChoose->click();
    // The third round takes a chosen path through the OK button itself.
    window.btnOK->click();
  });
  EXPECT_EQ(recorder_.ShowSetup(), 0);
  EXPECT_EQ(recorder_.RecorderFile(), "/usr/bin/Tellvox");
}

}  // namespace
}  // namespace qv
