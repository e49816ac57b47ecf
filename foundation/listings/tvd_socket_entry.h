#pragma once
// The day-file cache's record of one day file or seven-day file in the TVData folder, with the
// broadcasts read from it. Created, owned and freed by the cache; the loader thread fills it
// while it is Loading, and only the loader touches it then.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/listings/tv_dat.h"

namespace qv {

class TVDSocketEntry {
public:
  static constexpr std::uint8_t DayFile = 0;
  static constexpr std::uint8_t WeekFile = 1;

  std::string FileName;  // without folder
  std::uint8_t Kind = DayFile;
  bool SeenInScan = false;      // the current folder scan found the file
  TDateTime FirstDay = 0;       // the day number of the name
  TDateTime LastDay = 0;        // FirstDay, or FirstDay + 6 for a seven-day file
  std::int32_t ChannelId = 0;
  std::uint8_t Revision = 0;
  // Read across threads: the loader sets them, the cache tests them when it queues the entry.
  std::atomic<bool> Loaded = false;   // read without problem, records in memory
  std::atomic<bool> Loading = false;  // the loader is reading the file now
  // The broadcasts in file order. Clients of the cache hold pointers to them and never free them.
  std::vector<std::unique_ptr<TTVDat>> Records;
  std::string SearchTexts;  // the search texts of Records, which view it
  TDateTime LastUsed = 0;  // the last request that asked for the file
  // Kept by the cache under its lock: the number of the last request that served the entry.
  std::uint64_t ServedInRequest = 0;

  TVDSocketEntry() = default;
  TVDSocketEntry(const TVDSocketEntry&) = delete;
  TVDSocketEntry& operator=(const TVDSocketEntry&) = delete;

  // Frees every record and their search texts, and clears Loaded.
  void Unload();
  // The entry object's size plus the memory of every record, for the cache's memory figure;
  // not while the loader holds the entry.
  std::int32_t GetMemorySize() const;
};

}  // namespace qv
