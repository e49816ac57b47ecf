#pragma once
// The whole program started as a user's is, on a profile with a week of listings for the given
// channels, the shipped skin, language file and edition module, and no session bus: the start
// window is made, and the start sequence runs until the main window shows. For the benchmarks
// built with QV_STRUCT_KV_PATH.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <memory>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/startwin/frm_start.h"

namespace qv::bench {

class TStartedProgram {
public:
  explicit TStartedProgram(int channels) {
    TestApplication();
    // The start window goes on without being found by other programs.
    bus_.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-bench-bus");
    profile_ = std::make_unique<TStartProfile>(channels);
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile_->Program() + "/Struct_KV.so");
    profile_->WriteSettings();
    pump_ = std::make_unique<TQtMessagePump>();
  }

  // A new start window, once the main window shows or a minute has passed; false when it did
  // not show.
  bool Start(std::unique_ptr<TfrmStart>& start) {
    start = std::make_unique<TfrmStart>();
    QElapsedTimer clock;
    clock.start();
    while (!(MainWindow && MainWindow->isVisible()) && clock.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return MainWindow != nullptr;
  }

private:
  ScopedEnvironment bus_;
  std::unique_ptr<TStartProfile> profile_;
  std::unique_ptr<TQtMessagePump> pump_;
};

}  // namespace qv::bench
