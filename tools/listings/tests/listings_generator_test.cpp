/*
 * Generates listings into temporary folders with WriteListings and checks them through TChSetup
 * and TSockLoaderThread, the classes the program itself reads them with. The result of a run names
 * the channel file and the day files, and the tests follow those paths or build the names with
 * MakeVdFileName. Each test has a folder of its own, so none depends on what another wrote.
 * Ordinary listings are held to strict rules, such as a stop after every start, while the unusual
 * ones are expected to break some of them in known places.
 */
#include "tools/listings/listings_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/time/time_zone.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv::listings {
namespace {

// Times are counted in days, so a minute is 1/1440 and an hour 1/24.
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
  EXPECT_EQ(channels.GetKanumOf(3), 10010);  // arte's in the guide's own channel table

  // Four channels in day files, channel 4 in the seven-day file from day 46368.
  ASSERT_EQ(result.DayFiles.size(), 4u * 3 + 1);
  // Channels 1 to 3 fill places 0 to 8 with three files each, so channel 4's single file stands at
  // 9, ahead of channel 5's three.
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
    // A seven-day file is told by the "n" its name starts with. It counts as seven days although
    // only three were asked for, because it is expected to hold its whole week.
    const int days = entry.FileName[0] == 'n' ? 7 : 1;
    const TDateTime first = entry.FileName[0] == 'n' ? GetNgFileDate(entry.FileName) : GetVdFileDate(entry.FileName);
    int mainFilms = 0;
    for (const auto& dat : entry.Records) {
      EXPECT_GT(dat->Stop, dat->Start);
      EXPECT_FALSE(dat->Title.empty());
      EXPECT_NE(dat->GenreCode, 0);
      // 20.25 / 24 is a quarter past eight in the evening as a fraction of a day. The difference
      // is allowed half a minute, since such fractions are not exact in floating point.
      if (std::fabs(dat->Start - std::trunc(dat->Start) - 20.25 / 24) < Minute / 2) ++mainFilms;
    }
    EXPECT_EQ(mainFilms, days);
    // Nothing may begin before 5:30 on the file's first day.
    EXPECT_GE(entry.Records.front()->Start, first + 5.5 / 24);
  }
  // The sum over all the files must match the generator's own count, so a broadcast lost or
  // doubled on the way shows up here.
  EXPECT_EQ(broadcasts, result.Broadcasts);
  InitTimeZone();
}

// The channels a TV card's set-up pairs by the guide's own table carry that table's KANUMs, the
// others KANUMs it does not know; no two channels share one.
TEST(ListingsGenerator, ChannelsCarryTheKanumsOfTheGuidesOwnChannelTable) {
  TempFolder folder;
  const TListingsResult result = WriteListings(folder.Path(), {.Channels = 36, .Days = 1});
  TChSetup channels;
  ASSERT_TRUE(channels.LoadChannelFile(result.ChannelFile));
  const struct {
    int id;
    const char* name;
    std::int32_t kanum;
  } cases[] = {{1, "Das Erste", 10001}, {2, "ZDF", 10002},   {4, "3sat", 10015}, {7, "NDR", 10019},
               {15, "ZDFneo", 990015},  {17, "RTL", 10004},  {18, "SAT.1", 10005}, {29, "ORF 1", 20001},
               {30, "SRF 1", 30001},    {36, "Kanal 36", 990036}};
  for (const auto& c : cases) {
    EXPECT_EQ(channels.GetChannelName(c.id), c.name) << c.id;
    EXPECT_EQ(channels.GetKanumOf(c.id), c.kanum) << c.name;
    // The number read from the channel file and the one DemoChannelKanum computes must agree.
    // Channels 15 and 36 show the pattern outside the table: 990000 plus the id gives 990015 and
    // 990036.
    EXPECT_EQ(DemoChannelKanum(c.id), c.kanum) << c.name;
  }
  std::set<std::int32_t> kanums;
  // insert reports false in second when the number is already in the set, which names the first id
  // that repeats one.
  for (int id = 1; id <= 36; ++id) EXPECT_TRUE(kanums.insert(channels.GetKanumOf(id)).second) << id;
}

TEST(ListingsGenerator, SameSeedSameFiles) {
  TempFolder a, b, c;
  const TListingsResult first = WriteListings(a.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 3});
  const TListingsResult again = WriteListings(b.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 3});
  // Only the seed differs from the first run, so a difference in the bytes can come from nothing
  // else.
  const TListingsResult other = WriteListings(c.Path(), {.Channels = 2, .Days = 1, .FirstDay = 46370, .Seed = 4});
  EXPECT_EQ(ReadWholeFile(first.DayFiles[0]), ReadWholeFile(again.DayFiles[0]));
  EXPECT_NE(ReadWholeFile(first.DayFiles[0]), ReadWholeFile(other.DayFiles[0]));
}

// The records of one written day file, read back as the program reads them.
std::vector<std::unique_ptr<TTVDat>> ReadBack(const std::string& path) {
  TSockLoaderThread loader;
  loader.SetDataFolder(std::filesystem::path(path).parent_path().string());
  TVDSocketEntry entry;
  entry.FileName = std::filesystem::path(path).filename().string();
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns one.
  EXPECT_EQ(loader.ReadDayFile(entry), TSockLoaderThread::StatusRead) << path;
  // The records are held by unique_ptr and cannot be copied, so they are moved out of the local
  // entry to outlive it.
  return std::move(entry.Records);
}

TEST(ListingsGenerator, UnusualListingsHoldTheirOddBroadcastsAndQuietChannels) {
  TempFolder folder;
  constexpr int FirstDay = 46370;
  const TListingsResult result =
      WriteListings(folder.Path(), {.Channels = 60, .Days = 1, .FirstDay = FirstDay, .Seed = 5, .Unusual = true});
  TChSetup channels;
  ASSERT_TRUE(channels.LoadChannelFile(result.ChannelFile));
  EXPECT_EQ(channels.GetChannelCount(), 60);
  const auto file = [&](const std::string& name) { return folder.Path() + "/TVData/" + name; };
  // The pointers returned refer to records the passed vector owns, so that vector has to stay
  // alive while they are used. This is why the results of ReadBack are kept in named variables
  // below.
  const auto titled = [](const std::vector<std::unique_ptr<TTVDat>>& records, const std::string& title) {
    std::vector<const TTVDat*> found;
    for (const auto& dat : records)
      if (dat->Title == title) found.push_back(dat.get());
    return found;
  };

  bool longOne = false;
  // Both lengths must meet in one record; a long title in one and a long description in another
  // would not do.
  for (const auto& dat : ReadBack(file(MakeVdFileName(1, FirstDay, 0))))
    longOne |= dat->Title.size() == LongTitleLength && dat->LongDescription.size() == LongDescriptionBytes;
  EXPECT_TRUE(longOne);
  const auto second = ReadBack(file(MakeVdFileName(2, FirstDay, 0)));
  const auto days = titled(second, "Drei Tage live");
  ASSERT_EQ(days.size(), 1u);
  EXPECT_NEAR(days[0]->Stop - days[0]->Start, 3, Minute);
  const auto third = ReadBack(file(MakeVdFileName(3, FirstDay, 0)));
  const auto endless = titled(third, "Sendeschluss nie");
  ASSERT_EQ(endless.size(), 1u);
  EXPECT_EQ(endless[0]->Stop, FarFutureStop);
  const auto fifth = ReadBack(file(MakeVdFileName(5, FirstDay, 0)));
  const auto empty = titled(fifth, "Ohne Dauer");
  ASSERT_EQ(empty.size(), 3u);
  for (const TTVDat* dat : empty) EXPECT_EQ(dat->Stop, dat->Start);
  const auto sixth = ReadBack(file(MakeVdFileName(6, FirstDay, 0)));
  const auto inside = titled(sixth, "Mittendrin"), around = titled(sixth, "Zugleich");
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_EQ(around.size(), 1u);
  // Both comparisons are strict, so the inner broadcast shares neither its start nor its stop with
  // the outer one.
  EXPECT_GT(inside[0]->Start, around[0]->Start);
  EXPECT_LT(inside[0]->Stop, around[0]->Stop);
  // The channels of a very large line-up: one broadcast a day.
  const auto quiet = ReadBack(file(MakeVdFileName(59, FirstDay, 0)));
  ASSERT_EQ(quiet.size(), 1u);
  EXPECT_EQ(quiet[0]->Stop - quiet[0]->Start, 1);
}

TEST(ListingsGenerator, OptionsOutOfRangeAreRefused) {
  TempFolder folder;
  EXPECT_THROW(WriteListings(folder.Path(), {.Channels = 1000}), std::runtime_error);
  EXPECT_THROW(WriteListings(folder.Path(), {.Days = 0}), std::runtime_error);
  EXPECT_THROW(WriteListings(folder.Path(), {.Channels = 10000, .Unusual = true}), std::runtime_error);
  // A refusal must come before anything is written, so even the folder for the day files may not
  // be there.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace qv::listings
