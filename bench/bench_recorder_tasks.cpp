// 1000 recordings planned at once travel to a recorder that costs nothing: how fast the task
// thread carries them and hands them back, and how long the main thread's heartbeat step
// (recorder manager tick and the marks store's timer) takes meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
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

bool AllInStep(const qv::TRemarks& Remarks) {
  for (int i = 0; i < Remarks.Recordings.GetCount(); ++i) {
    if (Remarks.Recordings.GetItem(i)->TransferState != 0) return false;
  }
  return true;
}

// The manager on the marks store with the zero-cost recorder initialised and active, its task
// thread started.
std::unique_ptr<qv::TRecorders> StartedRecorders(qv::TRemarks& remarks) {
  auto recorders = std::make_unique<qv::TRecorders>();
  qv::ConnectRecordersToRemarks(*recorders, remarks);
  recorders->WireRecorder(std::make_unique<TZeroCostRecorder>())->Initialized = true;
  recorders->ActivateRecorder(100);
  recorders->StartTaskThread();
  return recorders;
}

void BM_QueuedAdds(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double worstHeartbeatMs = 0;
  for (auto _ : state) {
    qv::TRemarks remarks;
    auto recorders = StartedRecorders(remarks);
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

// Context switches of every thread but the calling one, as the kernel counts them.
std::int64_t OtherThreadsSwitches() {
  const std::string self = std::to_string(gettid());
  std::int64_t switches = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == self) continue;
    std::ifstream stat(task.path() / "schedstat");
    std::int64_t run = 0, wait = 0, slices = 0;
    if (stat >> run >> wait >> slices) switches += slices;
  }
  return switches;
}

// The task thread with an initialised recorder and nothing to do: how often it wakes a second.
void BM_IdleTaskThread(benchmark::State& state) {
  for (auto _ : state) {
    qv::TRemarks remarks;
    auto recorders = StartedRecorders(remarks);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::int64_t before = OtherThreadsSwitches();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    state.counters["wakeups_per_s"] = static_cast<double>(OtherThreadsSwitches() - before) / 6;
    recorders->PrepareShutdown();
    recorders.reset();
  }
}
BENCHMARK(BM_IdleTaskThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
