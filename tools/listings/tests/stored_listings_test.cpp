#include "tools/listings/stored_listings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv::listings {
namespace {

namespace fs = std::filesystem;

// Every file below a folder by its path there.
std::map<std::string, std::vector<std::uint8_t>> Files(const std::string& folder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).string()] = ReadWholeFile(entry.path().string());
  }
  return files;
}

std::vector<std::string> Relative(const std::vector<std::string>& paths, const std::string& folder) {
  std::vector<std::string> relative;
  for (const std::string& path : paths) relative.push_back(fs::path(path).lexically_relative(folder).string());
  return relative;
}

struct TStep {
  const char* zone;
  TListingsOptions options;
};

// Runs of fixtures one after another, each run writing into the same folder as the last: the
// copies equal what WriteListings writes at each step, also when a step differs from an earlier
// one only in the zone or in a single option, and when the listings are already in the store.
TEST(StoredListings, CopiesAreTheFilesWriteListingsWrites) {
  const std::vector<TStep> steps = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 5, .Days = 2, .FirstDay = 46370}},
      {"EST5EDT,M3.2.0,M11.1.0", {.Channels = 5, .Days = 2, .FirstDay = 46370}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 6, .Days = 2, .FirstDay = 46370}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 6, .Days = 2, .FirstDay = 46370, .Seed = 2}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 6, .Days = 1, .FirstDay = 46370, .Unusual = true}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 3, .Days = 1, .FirstDay = 46371, .LogoBaseUrl = "http://a/"}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {.Channels = 5, .Days = 2, .FirstDay = 46370}},
  };
  TempFolder written, copied;
  for (const TStep& step : steps) {
    SCOPED_TRACE(std::string(step.zone) + " " + std::to_string(step.options.Channels));
    ASSERT_TRUE(SetTimeZoneRule(step.zone));
    const TListingsResult expected = WriteListings(written.Path(), step.options);
    const TListingsResult result = CopyStoredListings(copied.Path(), step.options);
    EXPECT_EQ(result.Broadcasts, expected.Broadcasts);
    EXPECT_EQ(fs::path(result.ChannelFile).lexically_relative(copied.Path()),
              fs::path(expected.ChannelFile).lexically_relative(written.Path()));
    EXPECT_EQ(Relative(result.DayFiles, copied.Path()), Relative(expected.DayFiles, written.Path()));
    EXPECT_TRUE(Files(copied.Path()) == Files(written.Path()));
  }
  InitTimeZone();
}

}  // namespace
}  // namespace qv::listings
