#pragma once
// Days of the demo listings for a few channels, read as the loader reads it: the channels in a
// channel set-up and the days' broadcasts copied into a local data base, all marked.
#include <filesystem>
#include <memory>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/listings/tvd.h"
#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "tools/listings/stored_listings.h"

namespace qv::test {

struct TDemoDay {
  static constexpr int Day = 46370;
  TempFolder folder;
  TChSetup channels;
  TVD list;

  explicit TDemoDay(int Channels, int Days = 1) {
    SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3");
    const auto result = listings::CopyStoredListings(folder.Path(), {.Channels = Channels, .Days = Days, .FirstDay = Day});
    channels.LoadChannelFile(result.ChannelFile);
    TSockLoaderThread loader;
    loader.SetDataFolder(folder.Path() + "/TVData");
    for (const std::string& path : result.DayFiles) {
      TVDSocketEntry entry;
      entry.FileName = std::filesystem::path(path).filename().string();
      loader.ReadDayFile(entry);
      for (const auto& record : entry.Records) {
        // Seven-day files hold the days round them too.
        const int day = static_cast<int>(record->Start);
        if (day < Day || day >= Day + Days) continue;
        auto copy = std::make_unique<TTVDat>();
        copy->Assign(record.get());
        copy->Marked = 1;
        list.Add(std::move(copy));
      }
    }
  }
};

}  // namespace qv::test
