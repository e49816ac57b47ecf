// The day-file cache serving one view: 60 channels over 3 days read from the day files (cold)
// and the same request served from memory (warm), each until the client's update has ended;
// with the memory the cache holds per loaded broadcast.
#include <benchmark/benchmark.h>

#include "foundation/listings/channel.h"
#include "foundation/files/global_paths.h"
#include "foundation/listings/tests/day_files.h"
#include "bench/served_view.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/tests/thread_switches.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <thread>

namespace {

constexpr int Channels = 60;
constexpr int Days = 3;
constexpr int FirstDay = 46370;
constexpr int BroadcastsPerDay = 30;

// A folder of day files with broadcasts of listing-like texts, and the channel list to ask for.
class TDataFolder {
public:
  TDataFolder() {
    channelList_.SetSorted(false);
    for (int id = 1; id <= Channels; ++id) {
      auto& channel = channels_.emplace_back();
      channel.ID = id;
      channelList_.AddObject(id, &channel);
      for (int day = FirstDay; day < FirstDay + Days; ++day) {
        std::vector<std::unique_ptr<qv::TTVDat>> records;
        for (int i = 0; i < BroadcastsPerDay; ++i) {
          auto dat = qv::test::Broadcast(id, day + (6.0 + i * 0.6) / 24, "Tatort: Der Fall " + std::to_string(i));
          dat->ShortDescription = "Kommissar ermittelt in einem Fall zwischen Hamburg und München.";
          dat->LongDescription = std::string(400, 'x');
          records.push_back(std::move(dat));
        }
        qv::test::WriteDayFile(folder_.Path() + "/" + qv::MakeVdFileName(id, day, 0),
                               qv::test::Content(records));
      }
    }
  }
  const std::string& Path() const { return folder_.Path(); }
  const qv::TIntObjList& List() const { return channelList_; }

private:
  qv::TempFolder folder_;
  std::deque<qv::TChannel> channels_;
  qv::TIntObjList channelList_;
};

const TDataFolder& Data() {
  static const TDataFolder data;
  return data;
}

void ColdRequest(benchmark::State& state) {
  qv::bench::TServedView view(Data().Path(), Data().List());
  for (auto _ : state) {
    state.PauseTiming();
    view.Forget();
    state.ResumeTiming();
    view.RequestAndWait(FirstDay, FirstDay + Days - 0.5);
  }
  state.counters["records"] = static_cast<double>(view.client.GetCount());
  view.Socket().UpdateMemoryUsage();
  state.counters["bytes_per_record"] =
      static_cast<double>(view.Socket().MemoryUsage) / view.client.GetCount();
}
BENCHMARK(ColdRequest)->Unit(benchmark::kMillisecond);

void WarmRequest(benchmark::State& state) {
  qv::bench::TServedView view(Data().Path(), Data().List());
  view.RequestAndWait(FirstDay, FirstDay + Days - 0.5);
  for (auto _ : state) view.RequestAndWait(FirstDay, FirstDay + Days - 0.5);
  state.counters["records"] = static_cast<double>(view.client.GetCount());
}
BENCHMARK(WarmRequest)->Unit(benchmark::kMillisecond);

// The cache with the data served and nothing left to do: how often its threads (the loader, its
// readers and the folder watcher) wake a second, and the processor time they take.
void IdleCache(benchmark::State& state) {
  qv::bench::TServedView view(Data().Path(), Data().List());
  view.RequestAndWait(FirstDay, FirstDay + Days - 0.5);
  for (auto _ : state) {
    // The watcher's rounds after the loader's own writes have passed.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const std::int64_t before = qv::test::OtherThreadsSwitches();
    const std::clock_t cpuBefore = std::clock();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    state.counters["wakeups_per_s"] = static_cast<double>(qv::test::OtherThreadsSwitches() - before) / 6;
    state.counters["cpu_percent"] = 100.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC / 6;
  }
}
BENCHMARK(IdleCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
