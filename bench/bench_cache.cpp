// The day-file cache serving one view: 60 channels over 3 days read from the day files (cold)
// and the same request served from memory (warm), each until the client's update has ended;
// with the memory the cache holds per loaded broadcast.
#include <benchmark/benchmark.h>

#include "foundation/listings/channel.h"
#include "foundation/files/global_paths.h"
#include "foundation/listings/tests/day_files.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/messages.h"
#include "platform/core/process_affinity.h"
#include "platform/core/registry.h"
#include "platform/core/tests/temp_folder.h"

#include <cstdlib>
#include <deque>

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

// The cache with one registered client; the process keeps all its processors.
class TServedView {
public:
  explicit TServedView(const TDataFolder& data) : data_(data) {
    setenv("QUORVANE_REGISTRY_ROOT", registry_.Path().c_str(), 1);
    qv::GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    qv::TRegistry key;
    key.SetRootKey(qv::HKEY_CURRENT_USER);
    key.OpenKey(qv::GlobalRegistryKey, true);
    key.WriteInteger("ProcessAffinity", static_cast<std::int32_t>(qv::GetProcessAffinityMask()));
    socket_ = std::make_unique<qv::TVDSocket>();
    socket_->SetDataFolder(data.Path());
    socket_->Activate();
    socket_->RegisterClient(&client);
  }
  ~TServedView() {
    socket_->UnregisterClient(&client);
    qv::TVDSocket::Destroy(socket_);
  }

  void RequestAndWait() {
    client.RequestData(&data_.List(), FirstDay, FirstDay + Days - 0.5);
    while (InUpdate()) {
      qv::WaitMessage(1);
      qv::ProcessMessages();
    }
  }
  void Forget() {
    client.Clear();
    socket_->ReleaseEntries(0);
  }
  qv::TVDSocket& Socket() { return *socket_; }

  qv::TVD client;

private:
  bool InUpdate() {
    qv::TCriticalSectionGuard guard(qv::CacheLock());
    return client.InUpdate;
  }

  const TDataFolder& data_;
  qv::TempFolder registry_;
  std::unique_ptr<qv::TVDSocket> socket_;
};

const TDataFolder& Data() {
  static const TDataFolder data;
  return data;
}

void ColdRequest(benchmark::State& state) {
  TServedView view(Data());
  for (auto _ : state) {
    state.PauseTiming();
    view.Forget();
    state.ResumeTiming();
    view.RequestAndWait();
  }
  state.counters["records"] = static_cast<double>(view.client.GetCount());
  view.Socket().UpdateMemoryUsage();
  state.counters["bytes_per_record"] =
      static_cast<double>(view.Socket().MemoryUsage) / view.client.GetCount();
}
BENCHMARK(ColdRequest)->Unit(benchmark::kMillisecond);

void WarmRequest(benchmark::State& state) {
  TServedView view(Data());
  view.RequestAndWait();
  for (auto _ : state) view.RequestAndWait();
  state.counters["records"] = static_cast<double>(view.client.GetCount());
}
BENCHMARK(WarmRequest)->Unit(benchmark::kMillisecond);

}  // namespace
