// 1000 recordings planned at once travel to a recorder that costs nothing: how fast the task
// thread carries them and hands them back, and how long the main thread's heartbeat step
// (recorder manager tick and the marks store's timer) takes meanwhile. And how long the main
// thread waits while a plug-in's call on the task thread sleeps.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/core/library.h"
#include "platform/core/program_messages.h"
#include "recording/recorders/recorder_dll.h"

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/tests/thread_switches.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/marks/remarks.h"

namespace {

class TZeroCostRecorder : public qv::TRecorder {
public:
  TZeroCostRecorder() {
    RecorderID = 100;
    Name = FolderName = "Zero";
    CanAddRecord = true;
    InitDelay = 0;
  }
  std::int32_t AddRecord(qv::TSIFI&) override { return 0; }
};

// A folder of its own for the recorders' settings, gone with the benchmark.
class TTempFolder {
public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

double MsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

bool AllInStep(const qv::TRemarks& Remarks) {
  for (int i = 0; i < Remarks.Recordings.GetCount(); ++i) {
    if (Remarks.Recordings.GetItem(i)->TransferState != 0) return false;
  }
  return true;
}

// The manager on the marks store with the zero-cost recorder initialised and active, its task
// thread started.
std::unique_ptr<qv::TRecorders> StartedRecorders(qv::TRemarks& remarks, const TTempFolder& folder) {
  auto recorders = std::make_unique<qv::TRecorders>();
  recorders->UserFolder = folder.Path();
  qv::ConnectRecordersToRemarks(*recorders, remarks);
  recorders->WireRecorder(std::make_unique<TZeroCostRecorder>())->Initialized = true;
  recorders->ActivateRecorder(100);
  recorders->StartTaskThread();
  return recorders;
}

void BM_QueuedAdds(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double worstHeartbeatMs = 0;
  const TTempFolder folder;
  for (auto _ : state) {
    qv::TRemarks remarks;
    auto recorders = StartedRecorders(remarks, folder);
    const qv::TDateTime start = qv::NowUtc() + 1;
    for (int i = 0; i < count; ++i) {
      qv::TRec rec;
      rec.RecorderId = 100;
      rec.Name = rec.Cast->Title = "Sendung " + std::to_string(i);
      rec.Cast->ChannelId = 11;
      rec.Start = rec.Cast->Start = start + i / 1440.0;
      rec.Stop = rec.Cast->Stop = rec.Start + 1.0 / 1440;
      remarks.AddRecord(rec, 0, false, 0);
    }
    while (!AllInStep(remarks)) {
      const auto beat = std::chrono::steady_clock::now();
      recorders->Tick();
      remarks.TimerTick();
      qv::ProcessMessages();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - beat).count();
      worstHeartbeatMs = std::max(worstHeartbeatMs, ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    recorders->PrepareShutdown();
    recorders.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["worst_heartbeat_ms"] = worstHeartbeatMs;
}
BENCHMARK(BM_QueuedAdds)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The task thread with an initialised recorder and nothing to do: how often it wakes a second.
void BM_IdleTaskThread(benchmark::State& state) {
  const TTempFolder folder;
  for (auto _ : state) {
    qv::TRemarks remarks;
    auto recorders = StartedRecorders(remarks, folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::int64_t before = qv::test::OtherThreadsSwitches();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    state.counters["wakeups_per_s"] = static_cast<double>(qv::test::OtherThreadsSwitches() - before) / 6;
    recorders->PrepareShutdown();
    recorders.reset();
  }
}
BENCHMARK(BM_IdleTaskThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A plug-in's record call sleeps the given milliseconds on the task thread; meanwhile the main
// thread handles a callback of the plug-in (the timed figure) and asks for its set-up.
void BM_MainThreadBesideASleepingPluginCall(benchmark::State& state) {
  const int callMs = static_cast<int>(state.range(0));
  const TTempFolder folder;
  const std::string file = std::string(QV_FAKEPLUGIN_DIR) + "/fakeplugin.so";
  const auto control = qv::TLibrary::Load(file);
  const auto setDelay = control->Bind<void(int)>("FakeControlSetDelay");
  const auto inside = control->Bind<int()>("FakeControlInside");
  qv::TRecorderDLL recorder;
  recorder.InterfaceFolder = QV_FAKEPLUGIN_DIR;
  recorder.DllName = "fakeplugin.so";
  recorder.SettingsFolder = folder.Path() + "/Interfaces/Fake";
  recorder.Initialize();
  double worstSetupMs = 0;
  for (auto _ : state) {
    setDelay(callMs);
    std::thread task([&] {
      qv::TSIFI item;
      item.Title = "Tatort";
      recorder.AddRecord(item);
    });
    while (inside() == 0) std::this_thread::yield();
    setDelay(0);
    const auto start = std::chrono::steady_clock::now();
    qv::TRecorderMessage callback{qv::WM_QV_RECORDERCALLBACK, 0, 6, 0};
    recorder.HandleMessage(callback);
    state.SetIterationTime(MsSince(start) / 1000.0);
    const auto setup = std::chrono::steady_clock::now();
    recorder.ShowSetup();
    worstSetupMs = std::max(worstSetupMs, MsSince(setup));
    task.join();
  }
  recorder.Shutdown();
  state.counters["plugin_call_ms"] = callMs;
  state.counters["worst_setup_wait_ms"] = worstSetupMs;
}
BENCHMARK(BM_MainThreadBesideASleepingPluginCall)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
