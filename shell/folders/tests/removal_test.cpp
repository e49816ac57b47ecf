/*
 * Checks what the removal of the program's data lists, offers and deletes. The fixture builds a
 * profile below a temporary folder, lets PrepareDataFolders set GlobalPaths and writes files of
 * several kinds there. The tests then ask CollectRemovalFiles or CurrentRemovalOffer, or run the
 * removal window, and look at what is left on the disk. GlobalPaths is shared state, so the paths
 * must be read after the last PrepareDataFolders.
 */
#include "shell/folders/removal.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/gui/gui_test_harness.h"
#include "shell/folders/data_folders.h"
#include "shell/folders/frm_remove.h"
#include "shell/folders/tests/profile_environment.h"

namespace qv {
namespace {

// The member profile is built before the constructor's body runs, so its folders and registry root
// are in force when PrepareDataFolders works out the paths.
class RemovalTest : public ::testing::Test {
protected:
  RemovalTest() {
    TestApplication();
    PrepareDataFolders(true);
    // Forgets what the preparation may have shown, so that the record starts empty for the test.
    profile.messageBox.shown.clear();
    const TDirs& dirs = GlobalPaths;
    // Besides the files that the choices list, there are three that no list names: notes.txt,
    // Extensions.xml and startlog.txt.
    for (const std::string& file :
         {dirs.TVData + "/vd00146370a.dat", dirs.TVData + "/ng0000146370a.dat", dirs.TVData + "/notes.txt",
          dirs.TVLines + "/line_CN001_46370.dat", dirs.TVConfig + "/cgf001_46370.dat",
          dirs.TVOther + "/bps0002_46370.dat", dirs.TVOther + "/Extensions.xml", dirs.UserFolder + "/bps0002_1.dat",
          dirs.UserFolder + "/remarks.dat", dirs.UserFolder + "/remarks.bak", dirs.UserFolder + "/config.dat",
          dirs.UserFolder + "/winsettings.xml", dirs.UserFolder + "/recorders.ini", dirs.PublicDataRoot + "/kanum.txt",
          dirs.TVTemp + "/part.tmp", dirs.PublicDataRoot + "/startlog.txt"}) {
      TProfileEnvironment::WriteFile(file);
    }
  }

  // Drops the folders but keeps the order, so the expectations below check the sequence as well as
  // the names.
  static std::vector<std::string> Names(const std::vector<std::string>& Files) {
    std::vector<std::string> names;
    for (const std::string& file : Files) names.push_back(std::filesystem::path(file).filename().string());
    return names;
  }

  TProfileEnvironment profile;
};

TEST_F(RemovalTest, EachChoiceListsItsFilesAndTemporaryFilesAlwaysGo) {
  using TNames = std::vector<std::string>;
  // The three flags are data, remarks and options, in this order. The ng file comes before the vd
  // file though the fixture wrote it second, and part.tmp ends each list.
  EXPECT_EQ(Names(CollectRemovalFiles({true, false, false})),
            (TNames{"ng0000146370a.dat", "vd00146370a.dat", "line_CN001_46370.dat", "cgf001_46370.dat",
                    "bps0002_46370.dat", "bps0002_1.dat", "part.tmp"}));
  EXPECT_EQ(Names(CollectRemovalFiles({false, true, false})), (TNames{"remarks.dat", "remarks.bak", "part.tmp"}));
  EXPECT_EQ(Names(CollectRemovalFiles({false, false, true})),
            (TNames{"config.dat", "winsettings.xml", "recorders.ini", "kanum.txt", "part.tmp"}));
  EXPECT_EQ(Names(CollectRemovalFiles({})), TNames{"part.tmp"});
}

TEST_F(RemovalTest, SilentRemovalDeletesAllButFilesOfNoDataKind) {
  TfrmRemove window(nullptr);
  window.Execute(true, false);
  const TDirs& dirs = GlobalPaths;
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.TVData + "/vd00146370a.dat"));
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.UserFolder + "/config.dat"));
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.UserFolder + "/remarks.dat"));
  // The start log is in none of the lists that CollectRemovalFiles gives, yet the window deletes
  // it too.
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.PublicDataRoot + "/startlog.txt"));
  // A file of no data-file kind keeps its folder.
  EXPECT_TRUE(TProfileEnvironment::Exists(dirs.TVData + "/notes.txt"));
  // A folder goes once it is empty: this one held a single data file.
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.TVLines));
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.TVTemp));
}

TEST_F(RemovalTest, KeepingUserFilesRemovesOnlyTemporaryFilesAndTheLog) {
  TfrmRemove window(nullptr);
  // The second argument keeps the user's files, the first runs the window without questions.
  window.Execute(true, true);
  const TDirs& dirs = GlobalPaths;
  for (const std::string& kept : {dirs.TVData + "/vd00146370a.dat", dirs.TVConfig + "/cgf001_46370.dat",
                                  dirs.UserFolder + "/config.dat", dirs.UserFolder + "/remarks.dat"}) {
    EXPECT_TRUE(TProfileEnvironment::Exists(kept)) << kept;
  }
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.TVTemp + "/part.tmp"));
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.PublicDataRoot + "/startlog.txt"));
  EXPECT_FALSE(TProfileEnvironment::Exists(dirs.TVTemp));
}

TEST_F(RemovalTest, DataUnderARedirectedRootStayEvenInASilentRemoval) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
  // The value goes into the registry below the test's own folder. Only a second PrepareDataFolders
  // takes it up, and from then on TVData lies below the shared root, while UserFolder stays where
  // it was.
  registry.WriteString("PublicDataRoot", profile.Root() + "/shared");
  PrepareDataFolders(true);
  TProfileEnvironment::WriteFile(GlobalPaths.TVData + "/vd00146370a.dat");

  const TRemovalOffer offer = CurrentRemovalOffer();
  EXPECT_TRUE(offer.DataFolderExists);
  // The folder exists, but its box starts unticked, and the silent run below leaves the data
  // there.
  EXPECT_FALSE(offer.Initial.Data);
  EXPECT_TRUE(offer.Initial.Remarks);

  TfrmRemove window(nullptr);
  window.Execute(true, false);
  EXPECT_TRUE(TProfileEnvironment::Exists(GlobalPaths.TVData + "/vd00146370a.dat"));
  EXPECT_FALSE(TProfileEnvironment::Exists(GlobalPaths.UserFolder + "/config.dat"));
}

TEST_F(RemovalTest, MissingFilesDisableTheirBoxes) {
  std::filesystem::remove_all(GlobalPaths.TVData);
  // remarks.bak stays behind and does not count: without remarks.dat there are no remarks to
  // offer. In the same way the files in the other data folders do not make up for the missing
  // TVData.
  std::filesystem::remove(GlobalPaths.UserFolder + "/remarks.dat");
  const TRemovalOffer offer = CurrentRemovalOffer();
  EXPECT_FALSE(offer.DataFolderExists);
  EXPECT_FALSE(offer.RemarksExist);
  EXPECT_TRUE(offer.OptionsExist);
  // The options alone are enough for an offer.
  EXPECT_FALSE(offer.NothingOnOffer());
  EXPECT_EQ(offer.Initial.Data, false);
  EXPECT_EQ(offer.Initial.Options, true);
}

}  // namespace
}  // namespace qv
