// A first download of a week for 100 channels from the local data server: the whole run, from
// the index to the last day file stored, with the run's limit of three transfers at once.
// Counters: files and bytes stored, the most transfers the run had running at once and the most
// requests the server served at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "bench/download_setup.h"
#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "tools/listings/listings_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int Channels = 100;
constexpr int Days = 7;

struct TServedWeek {
  qv::TempFolder folder;
  qv::listings::TListingsResult listing;
  std::unique_ptr<qv::peers::TDataServer> server;

  TServedWeek() {
    qv::InitTimeZone();
    const int today = static_cast<int>(std::trunc(qv::UserClockNow()));
    listing = qv::listings::WriteListings(folder.Path() + "/made",
                                          {.Channels = Channels, .Days = Days, .FirstDay = today, .Seed = 1});
    fs::create_directories(folder.Path() + "/srv/data");
    for (const auto& file : listing.DayFiles) fs::copy(file, folder.Path() + "/srv/data");
    server = qv::bench::ServeWithIndex(folder.Path() + "/srv", folder.Path() + "/srv/data");
  }
};

void BM_DownloadWeek(benchmark::State& state) {
  static TServedWeek week;
  const std::string local = week.folder.Path() + "/local";
  qv::bench::TBenchRun parts(week.listing.ChannelFile, Channels, Days, week.server->BaseUrl());
  std::int64_t files = 0, bytes = 0;

  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(local);
    qv::TFileControl inventory;
    inventory.DataFolder = local + "/TVData";
    inventory.ChannelFileFolder = local + "/TVConfig";
    inventory.LineFolder = local + "/Lines";
    inventory.BrandPackFolder = local + "/Brand";
    for (const std::string& path : {inventory.DataFolder, inventory.ChannelFileFolder, inventory.LineFolder,
                                    inventory.BrandPackFolder})
      fs::create_directories(path);
    qv::TDownloadRun run(parts.Services(inventory));
    week.server->ResetCounts();
    state.ResumeTiming();

    int peak = 0;
    parts.RunToEnd(run, [&] { peak = std::max(peak, run.ActiveTransfers); });

    state.PauseTiming();
    if (!run.DataComplete) state.SkipWithError("the run did not fetch every file");
    files = 0;
    bytes = 0;
    for (const auto& entry : fs::directory_iterator(inventory.DataFolder)) {
      ++files;
      bytes += static_cast<std::int64_t>(entry.file_size());
    }
    state.counters["peak_transfers"] = peak;
    state.counters["peak_served"] = week.server->PeakParallel();
    qv::bench::TBenchRun::WaitForThreads();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DownloadWeek)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
