#include "tools/listings/listings_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/time/time_zone.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv::listings {
namespace {

constexpr double Minute = 1.0 / 1440;

TEST(ListingsGenerator, FilesReadBackThroughTheProgramsReaders) {
  ASSERT_TRUE(SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  TempFolder folder;
  const TListingsOptions options{.Channels = 5, .Days = 3, .FirstDay = 46370, .Seed = 7};
  const TListingsResult result = WriteListings(folder.Path(), options);

  TChSetup channels;
  ASSERT_TRUE(channels.LoadChannelFile(result.ChannelFile));
  EXPECT_EQ(channels.GetChannelCount(), 5);
  EXPECT_EQ(channels.GetChannelName(1), "Das Erste");
  EXPECT_EQ(channels.GetKanumOf(3), 10003);

  // Four channels in day files, channel 4 in the seven-day file from day 46368.
  ASSERT_EQ(result.DayFiles.size(), 4u * 3 + 1);
  EXPECT_EQ(std::filesystem::path(result.DayFiles[9]).filename(), "ng0000446368a.dat");
  TSockLoaderThread loader;
  loader.SetDataFolder(folder.Path() + "/TVData");
  int broadcasts = 0;
  for (const std::string& path : result.DayFiles) {
    TVDSocketEntry entry;
    entry.FileName = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(entry.FileName);
    ASSERT_EQ(loader.ReadDayFile(entry), TSockLoaderThread::StatusRead);
    broadcasts += static_cast<int>(entry.Records.size());
    const int days = entry.FileName[0] == 'n' ? 7 : 1;
    const TDateTime first = entry.FileName[0] == 'n' ? GetNgFileDate(entry.FileName) : GetVdFileDate(entry.FileName);
    int mainFilms = 0;
    for (const auto& dat : entry.Records) {
      EXPECT_GT(dat->Stop, dat->Start);
      EXPECT_FALSE(dat->Title.empty());
      EXPECT_NE(dat->GenreCode, 0);
      if (std::fabs(dat->Start - std::trunc(dat->Start) - 20.25 / 24) < Minute / 2) ++mainFilms;
    }
    EXPECT_EQ(mainFilms, days);
    EXPECT_GE(entry.Records.front()->Start, first + 5.5 / 24);
  }
  EXPECT_EQ(broadcasts, result.Broadcasts);
  InitTimeZone();
}

TEST(ListingsGenerator, SameSeedSameFiles) {
  TempFolder a, b, c;
  const TListingsResult first = WriteListings(a.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 3});
  const TListingsResult again = WriteListings(b.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 3});
  const TListingsResult other = WriteListings(c.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 4});
  EXPECT_EQ(ReadWholeFile(first.DayFiles[0]), ReadWholeFile(again.DayFiles[0]));
  EXPECT_NE(ReadWholeFile(first.DayFiles[0]), ReadWholeFile(other.DayFiles[0]));
}

TEST(ListingsGenerator, OptionsOutOfRangeAreRefused) {
  TempFolder folder;
  EXPECT_THROW(WriteListings(folder.Path(), {.Channels = 1000}), std::runtime_error);
  EXPECT_THROW(WriteListings(folder.Path(), {.Days = 0}), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace qv::listings
