// The start to the main window: the start window's creation, the whole start sequence over a
// week of listings for 100 channels, until the main window shows. The shutdown runs outside the
// timing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/startwin/frm_start.h"

namespace {

void BM_StartToMainWindowShown(benchmark::State& state) {
  qv::TestApplication();
  // No session bus: the start window goes on without being found by other programs.
  qv::ScopedEnvironment bus;
  bus.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-bench-bus");
  qv::TStartProfile profile(static_cast<int>(state.range(0)));
  std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  profile.WriteSettings();
  qv::TQtMessagePump pump;
  for (auto _ : state) {
    auto start = std::make_unique<qv::TfrmStart>();
    QElapsedTimer clock;
    clock.start();
    while (!(qv::MainWindow && qv::MainWindow->isVisible()) && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.PauseTiming();
    if (!qv::MainWindow) state.SkipWithError("the main window did not show");
    start.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["channels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StartToMainWindowShown)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
