// The index phase of a download run for a large index: fetching an index of N day-file names
// from the local data server, reading it and planning one transfer per needed name. The run
// starts no data transfer (its limit is 0), so the figure is the index and the plan alone, on
// the main thread. Both sizes run so that their ratio shows whether the plan grows linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "bench/download_setup.h"
#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "tools/listings/listings_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int Days = 25;

// A server whose index names Channels x Days day files; the files themselves are not there.
struct TServedIndex {
  qv::TempFolder folder;
  qv::listings::TListingsResult listing;
  std::unique_ptr<qv::peers::TDataServer> server;

  explicit TServedIndex(int channels) {
    qv::InitTimeZone();
    const int today = static_cast<int>(std::trunc(qv::UserClockNow()));
    listing = qv::listings::WriteListings(folder.Path() + "/made", {.Channels = channels, .Days = 1, .FirstDay = today});
    fs::create_directories(folder.Path() + "/srv/data");
    std::ofstream list(folder.Path() + "/names.txt");
    char name[32];
    for (int channel = 1; channel <= channels; ++channel)
      for (int day = 0; day < Days; ++day) {
        std::snprintf(name, sizeof name, "vd%03d%05da.dat", channel, today + day);
        list << name << "\n";
      }
    list.close();
    server = qv::bench::ServeWithIndex(folder.Path() + "/srv", folder.Path() + "/names.txt");
  }
};

void BM_IndexPlan(benchmark::State& state) {
  const int names = static_cast<int>(state.range(0));
  const int channels = names / Days;
  static std::map<int, std::unique_ptr<TServedIndex>> served;
  auto& index = served[names];
  if (!index) index = std::make_unique<TServedIndex>(channels);
  qv::bench::TBenchRun parts(index->listing.ChannelFile, channels, Days, index->server->BaseUrl());
  const qv::TempFolder local;
  qv::TFileControl inventory;
  inventory.DataFolder = local.Path();
  std::int32_t planned = 0;

  for (auto _ : state) {
    qv::TDownloadRun run(parts.Services(inventory));
    run.ParallelLimit = 0;
    parts.RunToEnd(run, [] {});
    planned = run.PlannedFiles;
    state.PauseTiming();
    qv::bench::TBenchRun::WaitForThreads();
    state.ResumeTiming();
  }
  if (planned != names) state.SkipWithError("the run did not plan every name");
  state.counters["planned"] = planned;
}
BENCHMARK(BM_IndexPlan)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
