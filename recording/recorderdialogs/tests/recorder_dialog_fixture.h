#pragma once
// The recorder dialogs on the manager with scripted recorders, dressed with the shipped skin
// and German texts; recorders with a setup answer and a channel map the dialogs can use.
#include <QApplication>
#include <QCoreApplication>

#include <functional>

#include "platform/gui/gui_test_harness.h"
#include "recording/recdialogs/tests/recdialog_fixture.h"
#include "recording/recorderdialogs/frm_recorder_view.h"
#include "recording/recorderdialogs/recorder_dialog_services.h"

namespace qv::test {

// A scripted recorder whose setup dialog answers with SetupAnswer.
class TSetupRecorder : public TScriptedRecorder {
public:
  using TScriptedRecorder::TScriptedRecorder;
  std::int32_t SetupAnswer = 0;
  int SetupShown = 0;
  // What the setup shows, when anything.
  std::function<void()> Shows;
  std::int32_t ShowSetup() override {
    ++SetupShown;
    if (Shows) Shows();
    return SetupAnswer;
  }
};

// The recorder view window while one is open (there is one at most); null otherwise.
inline TfrmRecorderView* OpenRecorderView() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* view = dynamic_cast<TfrmRecorderView*>(window)) return view;
  return nullptr;
}

class RecorderDialogTest : public RecDialogTest {
protected:
  ~RecorderDialogTest() override { QCoreApplication::processEvents(); }

  // An installed recorder, not active.
  TSetupRecorder& Installed(std::int32_t Id, const std::string& Name) {
    auto recorder = std::make_unique<TSetupRecorder>(Id, Name);
    recorder->Version = "2.1";
    recorder->Description = "Aufnahmen auf " + Name;
    recorder->HasSetupDialog = true;
    return static_cast<TSetupRecorder&>(*recorders.WireRecorder(std::move(recorder)));
  }
  // An active, initialised recorder.
  TSetupRecorder& Running(std::int32_t Id, const std::string& Name) {
    TSetupRecorder& recorder = Installed(Id, Name);
    recorders.ActivateRecorder(Id);
    recorders.TaskThread().RunCycle();
    return recorder;
  }

  std::vector<std::int32_t> QueuedKinds() {
    std::vector<std::int32_t> kinds;
    TCriticalSectionGuard guard(recorders.TaskLock());
    for (const auto& task : recorders.TaskQueue()) kinds.push_back(task->Kind);
    return kinds;
  }

  TRecorderDialogServices DialogServices(bool Manage = true) { return {&recorders, Manage}; }
};

}  // namespace qv::test
