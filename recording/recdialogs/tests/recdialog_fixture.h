#pragma once
// The recorder manager on a real user marks store (store_fixture.h), dressed for window tests:
// the shipped skin and German texts, one fake monitor, and recorders made selectable the way
// the task thread's set-up pass makes them.
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "foundation/files/global_paths.h"
#include "foundation/support/language.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "recording/manager/tests/store_fixture.h"
#include "recording/recdialogs/recording_services.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"

namespace qv::test {

class RecDialogTest : public StoreTest {
protected:
  RecDialogTest() {
    TestApplication();
    screens_.monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
    savedFolder_ = GlobalPaths.UserFolder;
    GlobalPaths.UserFolder = folder.Path();
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
  }
  ~RecDialogTest() override {
    WindowServices() = {};
    GlobalPaths.UserFolder = savedFolder_;
  }

  // A switched-on recorder after its set-up pass: active, initialised and selectable.
  TScriptedRecorder& Selectable(std::int32_t Id, const std::string& Name) {
    TScriptedRecorder& recorder = Add(Id, Name);
    recorders.ActivateRecorder(Id);
    recorders.TaskThread().RunCycle();
    return recorder;
  }

  TRecordingServices Services() { return {&remarks, &recorders, &user_}; }

  // Acts on the window of type TWindow once it is shown modally.
  template <class TWindow>
  static void WhileShown(std::function<void(TWindow&)> Action) {
    QTimer::singleShot(0, [Action] {
      if (auto* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget())) Action(*window);
    });
  }

  static void Type(QWidget& Control, const std::string& Keys) {
    for (const char c : Keys) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(&Control, &press);
    }
  }

  TUser user_;
  TSkinNew skin_;
  TLanguage language_;
  TFakeScreens screens_;
  ScopedService<TScreens> installScreens_{screens_};

private:
  std::string savedFolder_;
};

}  // namespace qv::test
