// A first download of a week for 100 channels from the local data server: the whole run, from
// the index to the last day file stored, with the run's limit of three transfers at once.
// Counters: files and bytes stored, the most transfers the run had running at once and the most
// requests the server served at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier_std.h"
#include "download/http/http_thread.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/run/download_run.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/time/time_zone.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/messages.h"
#include "platform/core/process.h"
#include "platform/core/program_messages.h"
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
    qv::TProcess index = qv::TProcess::Start(
        QV_QVDATA_PATH, {"make-index", folder.Path() + "/srv/data", folder.Path() + "/srv/data/dir_410.dat"});
    if (!index.Started() || !index.WaitFor(60000) || index.ExitCode() != 0) throw std::runtime_error("make-index failed");
    server = std::make_unique<qv::peers::TDataServer>(qv::peers::TDataServerOptions{.Folder = folder.Path() + "/srv"});
    if (!server->Start()) throw std::runtime_error("data server did not start");
  }
};

void BM_DownloadWeek(benchmark::State& state) {
  static TServedWeek week;
  const std::string local = week.folder.Path() + "/local";
  qv::TUser user;
  user.SetDefaults();
  user.DownloadDays = Days - 1;
  qv::TChSetup channels;
  channels.LoadChannelFile(week.listing.ChannelFile);
  std::string group = "group=[Alle]=";
  for (int id = 1; id <= Channels; ++id) group += std::to_string(id) + ";";
  channels.LoadGroups({group});
  qv::TBrandpack brandpack;
  auto server = std::make_unique<qv::TConnection>();
  server->MaskText = week.server->BaseUrl() + "data/";
  server->HourWeights.fill(1);
  brandpack.Servers.push_back(std::move(server));
  qv::TModifierStd edition;
  qv::TConnManager connections;
  connections.Disabled = true;
  int closings = 0;
  const qv::HWND start = qv::AllocateHWnd([&](qv::UINT msg, qv::WPARAM, qv::LPARAM) {
    closings += msg == qv::WM_QV_DOWNLOADCLOSING;
    return qv::LRESULT{0};
  });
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
    qv::TDownloadServices services;
    services.User = &user;
    services.ChannelSetup = &channels;
    services.Inventory = &inventory;
    services.Brandpack = &brandpack;
    services.Edition = &edition;
    services.ConnManager = &connections;
    services.StartWindow = start;
    qv::TDownloadRun run(services);
    qv::TDownloadSettings request;
    request.Background = true;
    week.server->ResetCounts();
    closings = 0;
    state.ResumeTiming();

    run.StartDownloadRun(false, &request);
    int peak = 0;
    while (closings == 0) {
      qv::WaitMessage(2);
      qv::ProcessMessages();
      peak = std::max(peak, run.ActiveTransfers);
    }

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
    while (qv::THTTPThread::LiveCount() > 0) {
      qv::WaitMessage(2);
      qv::ProcessMessages();
    }
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["bytes"] = static_cast<double>(bytes);
  qv::DeallocateHWnd(start);
}
BENCHMARK(BM_DownloadWeek)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
