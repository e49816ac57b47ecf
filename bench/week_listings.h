#pragma once
// The benchmarks' week of programme data: 100 channels over 7 days as `qvdata make-listings`
// writes them (550 day and seven-day files), made once per process in a temporary folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "tools/listings/listings_generator.h"

namespace qv::bench {

constexpr int WeekChannels = 100;
constexpr int WeekDays = 7;
constexpr int WeekFirstDay = 46368;  // a seven-day block starts here
constexpr const char* WeekTimeZone = "CET-1CEST,M3.5.0,M10.5.0/3";

struct TWeek {
  TempFolder folder;
  std::vector<std::string> names;  // file names in TVData
  // At most 999 channels, as many as day-file names can number.
  explicit TWeek(int channels = WeekChannels) {
    SetTimeZoneRule(WeekTimeZone);
    const auto result = listings::WriteListings(
        folder.Path(), {.Channels = channels, .Days = WeekDays, .FirstDay = WeekFirstDay, .Seed = 1});
    for (const auto& path : result.DayFiles) names.push_back(std::filesystem::path(path).filename().string());
  }
  std::string DataFolder() const { return folder.Path() + "/TVData"; }
};

inline const TWeek& Week() {
  static const TWeek week;
  return week;
}

// The week of that many channels, made once.
inline const TWeek& WeekOf(int channels) {
  if (channels == WeekChannels) return Week();
  static std::map<int, std::unique_ptr<TWeek>> weeks;
  auto& week = weeks[channels];
  if (!week) week = std::make_unique<TWeek>(channels);
  return *week;
}

}  // namespace qv::bench
