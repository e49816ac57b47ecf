#pragma once
// A week of the benchmarks' day files read as the loader reads them and handed to one
// cache-mode broadcast data base.
#include <memory>
#include <string>
#include <vector>

#include "bench/week_listings.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/listings/tvd.h"

namespace qv::bench {

struct TLoadedWeek {
  std::vector<std::unique_ptr<TVDSocketEntry>> entries;
  TVD tvd;
};

inline void LoadWeek(const TWeek& week, TLoadedWeek& loaded) {
  TSockLoaderThread loader;
  loader.SetDataFolder(week.DataFolder());
  loaded.tvd.ConnectSocket();
  loaded.tvd.BeginUpdate();
  for (const std::string& name : week.names) {
    auto entry = std::make_unique<TVDSocketEntry>();
    entry->FileName = name;
    loader.ReadDayFile(*entry);
    loaded.tvd.AppendList(entry->Records);
    loaded.tvd.Changed();
    loaded.entries.push_back(std::move(entry));
  }
  loaded.tvd.CompleteEndTimes();
  loaded.tvd.EndUpdate();
}

}  // namespace qv::bench
