/*
 * Tests the names of data files and the inventory built from them. The Inventory fixture makes
 * real folders in a temporary place and fixes the clock, and Touch fills the folders with small
 * files. A test then calls Rescan, which sorts what it finds into current and rejected files.
 * Tests of the download plan next set the wanted numbers and the server's index and call
 * BuildNeededFiles, whose result depends on all three. Files added after a Rescan count only after
 * the next one.
 */
#include "download/inventory/file_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "download/inventory/data_file_names.h"
#include "foundation/files/global_paths.h"
#include "platform/core/clock.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

TEST(DataFileNames, KindsDatesAndNumbersFromTheNameAlone) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    TDateTime date;
  };
  // Kind and date are told apart: "vdxyz.dat" and "cgf_.dat" keep their kind by prefix, though no
  // date can be read and it is 0. The folder and upper-case letters do not matter.
  const Case cases[] = {
      {"vd00139000a.dat", FileKindDay, 39000},         {"/data/VD00139001C.DAT", FileKindDay, 39001},
      {"ng0000139002b.dat", FileKindWeek, 39002},      {"line_US_012_39003.dat", FileKindLineUp, 39003},
      {"cgfABC_39004.dat", FileKindChannel, 39004},    {"bps0002_39005.dat", FileKindBrandPack, 39005},
      {"vdxyz.dat", FileKindDay, 0},                   {"cgf_.dat", FileKindChannel, 0},
      {"readme.txt", FileKindUnknown, 0},              {"", FileKindUnknown, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TFileControl::GetFileKind(c.name), c.kind) << c.name;
    EXPECT_EQ(TFileControl::GetFileDate(c.name), c.date) << c.name;
  }
  EXPECT_EQ(GetVdFileKey("vd00139000a.dat"), 139000);
  // This key does not fit 32 bits, so a narrower type anywhere on the way would show here.
  EXPECT_EQ(GetNgFileKey("ng9999939002b.dat"), 9999939002LL);
  EXPECT_TRUE(SameVdFileKey("vd00139000a.dat", "VD00139000c.dat"));
  EXPECT_FALSE(SameVdFileKey("vd00139000a.dat", "vd00239000a.dat"));
  EXPECT_EQ(GetBpsFileNumber("bps0002_39005.dat"), 2);
  EXPECT_EQ(GetCgfFileCode("cgfABC_39004.dat"), "ABC");
  EXPECT_EQ(GetLineFileFamily("line_US_012_39003.dat"), "US");
  EXPECT_EQ(GetLineFileGroup("line_US_012_39003.dat"), 12);
  // An empty name gives -1, below the lowest revision 0.
  EXPECT_EQ(GetVdFilePart(""), -1);
}

class Inventory : public ::testing::Test {
protected:
  // Noon UTC, so that the local day is the same in every time zone the tests run in.
  Inventory() : clock_({[] { return std::int64_t{1765800000000}; }, [] { return std::int64_t{0}; }}) {
    for (const char* sub : {"data", "lines", "config", "other"}) std::filesystem::create_directory(Path(sub));
    files_.DataFolder = Path("data");
    files_.LineFolder = Path("lines");
    files_.ChannelFileFolder = Path("config");
    files_.BrandPackFolder = Path("other");
    files_.BrandPackNumber = 2;
    // Read after clock_ has fixed the time, so the names built from today_ and the age limits of
    // Rescan count from the same day.
    today_ = static_cast<int>(InventoryToday());
  }

  std::string Path(const std::string& sub) const { return root_.Path() + "/" + sub; }
  void Touch(const std::string& sub, const std::string& name, std::size_t size = 1) {
    std::ofstream(Path(sub) + "/" + name) << std::string(size, 'x');
  }
  static bool Has(const std::vector<std::string>& list, const std::string& name) {
    // Compares exactly, letter case included, so expected names must be spelled as on disk.
    return std::find(list.begin(), list.end(), name) != list.end();
  }

  TempFolder root_;
  ScopedClockOverride clock_;
  TFileControl files_;
  int today_ = 0;
};

TEST_F(Inventory, HighestRevisionStaysAndDecidesWhatIsNeeded) {
  const std::string a = MakeVdFileName(1, today_, 0), c = MakeVdFileName(1, today_, 2);
  Touch("data", a, 100);
  Touch("data", c, 50);
  files_.Rescan();
  EXPECT_EQ(files_.VdFiles, std::vector<std::string>{c});
  EXPECT_TRUE(Has(files_.OldFiles, a));
  // 100 + 50: the superseded file counts too, as it still takes up space until it is deleted.
  EXPECT_EQ(files_.VdBytes, 150);
  files_.WantedNumbers = {1};
  // The index offers revision 1 while revision 2 is there, so nothing is needed.
  files_.SetServerFiles({MakeVdFileName(1, today_, 1)});
  files_.BuildNeededFiles({});
  EXPECT_TRUE(files_.NeededFiles.empty());
  files_.SetServerFiles({MakeVdFileName(1, today_, 3), MakeVdFileName(2, today_, 0), MakeVdFileName(1, today_ + 40, 0)});
  files_.BuildNeededFiles({});
  EXPECT_EQ(files_.NeededFiles, std::vector<std::string>{MakeVdFileName(1, today_, 3)});  // 2 unwanted, +40 too late
}

TEST_F(Inventory, OldDayAndWeekFilesAndTheDayRange) {
  // KeepDays is 14: a day file 14 days old stays and one of 15 goes. Week files get seven days
  // more, so the limit lies between 21 and 22.
  const std::string kept = MakeVdFileName(1, today_ - 14, 0), old = MakeVdFileName(1, today_ - 15, 0);
  const std::string weekKept = MakeNgFileName(1, today_ - 21, 0), weekOld = MakeNgFileName(1, today_ - 22, 0);
  for (const std::string& name : {kept, old, MakeVdFileName(3, today_ + 2, 0)}) Touch("data", name);
  for (const std::string& name : {weekKept, weekOld}) Touch("data", name);
  files_.Rescan();
  EXPECT_TRUE(Has(files_.VdFiles, kept));
  EXPECT_TRUE(Has(files_.OldFiles, old));
  EXPECT_TRUE(Has(files_.NgFiles, weekKept));
  EXPECT_TRUE(Has(files_.OldFiles, weekOld));
  EXPECT_EQ(files_.VdFirstDay, today_ - 14);
  EXPECT_EQ(files_.VdLastDay, today_ + 2);
  EXPECT_EQ(files_.NgFirstDay, today_ - 21);
  // A week file covers seven days counting its own date: today - 21 + 6 is today - 15.
  EXPECT_EQ(files_.NgLastDay, today_ - 15);
  // The overall range takes the earlier first day, from the week files, and the later last day,
  // from the day files.
  EXPECT_EQ(files_.GetFirstDataDate(), today_ - 21);
  EXPECT_EQ(files_.GetLastDataDate(), today_ + 2);

  ASSERT_TRUE(files_.RejectOldFiles());
  EXPECT_FALSE(std::filesystem::exists(Path("data") + "/" + old));
  EXPECT_TRUE(std::filesystem::exists(Path("data") + "/" + kept));
}

TEST_F(Inventory, WithoutWeekFilesOrAnyDataTheRangeComesFromWhatIsThere) {
  files_.Rescan();
  EXPECT_EQ(files_.GetFirstDataDate(), 0);
  EXPECT_EQ(files_.GetLastDataDate(), 0);
  // With nothing rejected there is no deletion whose outcome could be returned, hence false.
  EXPECT_FALSE(files_.RejectOldFiles());
  Touch("data", MakeVdFileName(1, today_ + 3, 0));
  files_.Rescan();
  EXPECT_EQ(files_.GetLastDataDate(), files_.VdLastDay);
  // The missing week files must not pull the first date down to 0.
  EXPECT_EQ(files_.GetFirstDataDate(), today_ + 3);
}

TEST_F(Inventory, NewestBrandPackOfTheEditionsNumberAndNewestChannelFilePerCode) {
  // Number 2 is the fixture's BrandPackNumber; the pack of number 3 is newer but must not be
  // chosen.
  for (const char* name : {"bps0002_39000.dat", "bps0002_39010.dat", "bps0003_39020.dat"}) Touch("other", name);
  for (const char* name : {"cgfABC_39000.dat", "cgfabc_39005.dat", "cgfXYZ_39000.dat"}) Touch("config", name);
  files_.Rescan();
  EXPECT_EQ(files_.BrandPackFile, "bps0002_39010.dat");
  EXPECT_EQ(files_.GetBrandPackFileName(), Path("other") + "/bps0002_39010.dat");
  EXPECT_TRUE(Has(files_.OldFiles, "bps0002_39000.dat"));
  // A pack of another number is left alone and not rejected as superseded.
  EXPECT_FALSE(Has(files_.OldFiles, "bps0003_39020.dat"));
  // Codes are compared without regard to case, so "cgfabc" of day 39005 replaces "cgfABC" of day
  // 39000, while XYZ keeps its only file.
  EXPECT_EQ(files_.CgfFiles, (std::vector<std::string>{"cgfabc_39005.dat", "cgfXYZ_39000.dat"}));
  EXPECT_EQ(files_.GetChannelFiles(),
            (std::vector<std::string>{Path("config") + "/cgfabc_39005.dat", Path("config") + "/cgfXYZ_39000.dat"}));
}

TEST_F(Inventory, LineUpFilesByGroupAndTheirLocalLookUp) {
  Touch("lines", "line_US_012_39000.dat");
  files_.Rescan();
  EXPECT_EQ(files_.GetDataFilePath(320, 6250), Path("lines") + "/line_US_012_39000.dat");  // 6250 div 500 = 12
  // 6500 div 500 is 13, and there is no file of that group.
  EXPECT_EQ(files_.GetDataFilePath(320, 6500), "");
  // 84 div 7 is 12, a group that exists here only for US, so the family must match as well.
  EXPECT_EQ(files_.GetDataFilePath(300, 84), "");
  Touch("lines", "line_US_012_39010.dat");
  Touch("lines", "line_CN_012_39000.dat");
  files_.Rescan();
  EXPECT_EQ(files_.LineFiles, (std::vector<std::string>{"line_CN_012_39000.dat", "line_US_012_39010.dat"}));
  // Kind 305 stands for the whole range 300..319, which looks up "CN" files.
  EXPECT_EQ(files_.GetDataFilePath(305, 84), Path("lines") + "/line_CN_012_39000.dat");  // 84 div 7 = 12
}

TEST_F(Inventory, NeededFilesComeInTheirOrderAndFollowTheMask) {
  // Local files are mostly dated 39000, so index files of 39001 are newer and those of 38000
  // older.
  Touch("config", "cgfABC_39000.dat");
  Touch("other", "bps0002_39000.dat");
  Touch("lines", "line_US_001_39000.dat");
  Touch("data", MakeVdFileName(1, today_ + 1, 0));
  files_.Rescan();
  files_.ChannelFileCodes = {"abc", "DEF"};
  files_.WantedNumbers = {1};
  const std::vector<std::string> index = {
      MakeNgFileName(1, today_, 0),    MakeVdFileName(1, today_ + 2, 0), MakeVdFileName(1, today_, 0),
      MakeVdFileName(1, today_ + 1, 0), "bps0002_39001.dat",             "bps0002_38999.dat",
      "bps0007_39500.dat",             "cgfABC_39001.dat",              "cgfDEF_39000.dat",
      "cgfGHI_39000.dat",              "cgfABC_38000.dat",              "line_US_001_39001.dat",
      "line_US_002_39000.dat",         "line_US_001_38000.dat",         "line_CN_001_39000.dat",
      "readme.txt"};
  files_.SetServerFiles(index);

  // The fields are Kind, PostalCode and LineGroupNumber in that order.
  files_.BuildNeededFiles({0, 0, -1});  // every kind, every US group, no CN group
  // The day file of today + 1 is absent because the same revision is there already, and cgfGHI
  // because its code is not asked for. line_US_002 has no local file and is therefore needed.
  const std::vector<std::string> expected = {
      "cgfDEF_39000.dat",         "cgfABC_39001.dat",           "bps0002_39001.dat",
      "line_US_001_39001.dat",    "line_US_002_39000.dat",      MakeVdFileName(1, today_, 0),
      MakeVdFileName(1, today_ + 2, 0), MakeNgFileName(1, today_, 0)};
  EXPECT_EQ(files_.NeededFiles, expected);

  // 550 div 500 and 7 div 7 both give 1. CN comes before US though the index names it later, as
  // ServerFiles is held in name order.
  files_.BuildNeededFiles({FileKindLineUp, 550, 7});  // group 1 of each family
  EXPECT_EQ(files_.NeededFiles, (std::vector<std::string>{"line_CN_001_39000.dat", "line_US_001_39001.dat"}));
  // -1 turns a family off, whereas 0 would ask for all its groups.
  files_.BuildNeededFiles({FileKindLineUp, -1, -1});
  EXPECT_TRUE(files_.NeededFiles.empty());
}

TEST_F(Inventory, TheLastLocalFileInKeyOrderIsFound) {
  // Channel 3 has the greatest key, so its search runs to the end of the list and must still find
  // the last name; channel 1 tests the front.
  for (int channel : {1, 2, 3}) Touch("data", MakeVdFileName(channel, today_, 1));
  files_.Rescan();
  files_.WantedNumbers = {1, 2, 3};
  files_.SetServerFiles({MakeVdFileName(3, today_, 1), MakeVdFileName(1, today_, 1)});
  files_.BuildNeededFiles({});
  EXPECT_TRUE(files_.NeededFiles.empty());
}

TEST_F(Inventory, KeepDaysFromTheMachinesSettingWithinTheEditionsBound) {
  ScopedEnvironment env;
  // Puts the registry into the temporary folder, so the test neither reads nor changes the
  // machine's own settings.
  env.Set("QUORVANE_REGISTRY_ROOT", Path("registry"));
  const std::string savedKey = GlobalRegistryKey;
  GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  // Nothing is stored yet, so the default of 14 applies.
  EXPECT_EQ(TFileControl::KeepDaysSetting(45), 14.0);
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
  // With a bound of 45, 60 is cut to 45, 0 is raised to 1 and 30 stays.
  for (const auto& [stored, expected] : {std::pair{60, 45.0}, {0, 1.0}, {30, 30.0}}) {
    registry.WriteInteger("DeleteOldFiles", stored);
    EXPECT_EQ(TFileControl::KeepDaysSetting(45), expected) << stored;
  }
  // The key is a global, so it is put back for the tests that run after this one.
  GlobalRegistryKey = savedKey;
}

}  // namespace
}  // namespace qv
