/*
 * Tests PrepareDataFolders against a test profile: the paths it computes, the folders it creates,
 * the boxes it shows and the log name it leaves. Each test gets a fresh fixture with its own
 * TProfileEnvironment, prepares registry or disk where needed, runs the function and then reads
 * GlobalPaths and the recorded message boxes. Box counts are part of the expectations, since every
 * folder that has to be made gives a warning.
 */
#include "shell/folders/data_folders.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "shell/folders/tests/profile_environment.h"

namespace qv {
namespace {

class DataFoldersTest : public ::testing::Test {
protected:
  // An ASSERT in a helper leaves just the helper; the test that called it would run on, though
  // marked as failed.
  void SetMachineDataRoot(const std::string& Root) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteString("PublicDataRoot", Root);
  }

  TProfileEnvironment profile;
};

TEST_F(DataFoldersTest, StartCreatesEveryFolderAfterAWarningEach) {
  ASSERT_TRUE(PrepareDataFolders(true));
  const TDirs& dirs = GlobalPaths;
  EXPECT_EQ(dirs.TVData, profile.DataRoot() + "/TVData");
  EXPECT_EQ(dirs.TVLogos, profile.DataRoot() + "/TVLogos");
  EXPECT_EQ(dirs.UserFolder, profile.UserFolder());
  EXPECT_EQ(dirs.SkinFolder, profile.Program());
  EXPECT_EQ(dirs.InterfaceFolder, profile.Program() + "/Interfaces");
  EXPECT_EQ(LogFileName(), profile.DataRoot() + "/startlog.txt");
  for (const std::string* folder : {&dirs.TVData, &dirs.TVLines, &dirs.TVConfig, &dirs.TVOther, &dirs.TVTemp,
                                    &dirs.TVLogos, &dirs.UserFolder}) {
    EXPECT_TRUE(std::filesystem::is_directory(*folder)) << *folder;
  }
  // Six TV folders and the user folder; the data root exists by then.
  ASSERT_EQ(profile.messageBox.shown.size(), 7u);
  // TVData heads the creation loop, so its warning is the first. The size was asserted before,
  // which keeps the index valid.
  EXPECT_EQ(profile.messageBox.shown[0].text, "Directory not existing, try to create " + dirs.TVData);
  EXPECT_EQ(profile.messageBox.shown[0].flags, MB_ICONWARNING | MB_OK);

  // The second run starts with no recorded boxes and has to add none, because each folder now
  // exists.
  profile.messageBox.shown.clear();
  ASSERT_TRUE(PrepareDataFolders(true));
  EXPECT_TRUE(profile.messageBox.shown.empty());
}

// With Create false and a local root the paths are filled in, but nothing is made and nobody is
// warned.
TEST_F(DataFoldersTest, RemovalOnlyComputesTheFolders) {
  ASSERT_TRUE(PrepareDataFolders(false));
  EXPECT_FALSE(TProfileEnvironment::Exists(GlobalPaths.TVData));
  EXPECT_TRUE(profile.messageBox.shown.empty());
}

TEST_F(DataFoldersTest, MachineDataRootMovesTheTVFoldersAndTheLog) {
  const std::string root = profile.Root() + "/elsewhere";
  // The extra slash checks the trimming: left in place, it would give "/elsewhere//TVData" and the
  // comparisons below would fail.
  SetMachineDataRoot(root + "/");
  ASSERT_TRUE(PrepareDataFolders(true));
  EXPECT_EQ(GlobalPaths.TVData, root + "/TVData");
  EXPECT_EQ(GlobalPaths.TVTemp, root + "/TVTemp");
  EXPECT_EQ(LogFileName(), root + "/startlog.txt");
  // The user folder hangs on the user's data folder and not on the data root, so the override must
  // not move it.
  EXPECT_EQ(GlobalPaths.UserFolder, profile.UserFolder());
  EXPECT_TRUE(std::filesystem::is_directory(root + "/TVData"));
}

TEST_F(DataFoldersTest, NetworkDataRootIsUsedAsItIsOrEndsTheStart) {
  // A leading "//" names a network share; on this system it also reaches the local folder.
  const std::string share = "/" + profile.Root() + "/share";
  std::filesystem::create_directories(profile.Root() + "/share");
  SetMachineDataRoot(share);
  ASSERT_TRUE(PrepareDataFolders(true));
  // An existing network root makes the function return true before the creation loop, so no TVData
  // may appear in it.
  EXPECT_FALSE(TProfileEnvironment::Exists(profile.Root() + "/share/TVData"));
  EXPECT_TRUE(profile.messageBox.shown.empty());

  // Names a folder below the share that was not made, which takes the failing branch.
  SetMachineDataRoot(share + "/missing");
  EXPECT_FALSE(PrepareDataFolders(true));
  // One box in all: the successful call before showed none, and the failure returns before any
  // folder warning.
  ASSERT_EQ(profile.messageBox.shown.size(), 1u);
  EXPECT_EQ(profile.messageBox.shown[0].text,
            "Network pointing datapath not available. Please activate network connection and restart.\n" + share +
                "/missing");
  EXPECT_EQ(profile.messageBox.shown[0].flags, MB_ICONERROR | MBX_ABORTONLY);
  // The failing call had already set a log name in the missing root; this shows that it was taken
  // back.
  EXPECT_EQ(LogFileName(), "");
}

// A data folder whose link points nowhere (its target gone or out of reach) is made again in
// the data root; the start goes on and what the link named is left alone.
TEST_F(DataFoldersTest, AFolderLinkThatPointsNowhereIsMadeAgain) {
  // The data root has to exist before a link can be placed in it.
  std::filesystem::create_directories(profile.DataRoot());
  // The relative target counts from the link's own folder, so it names a "logostore" beside the
  // data root, which does not exist.
  std::filesystem::create_directory_symlink("../logostore", profile.DataRoot() + "/TVLogos");
  ASSERT_TRUE(PrepareDataFolders(true));
  EXPECT_TRUE(std::filesystem::is_directory(GlobalPaths.TVLogos));
  // is_directory follows links and would also accept a repaired link; this check proves that a
  // real folder took its place.
  EXPECT_FALSE(std::filesystem::is_symlink(GlobalPaths.TVLogos));
  // Creating the folder through the link would have made this target.
  EXPECT_FALSE(TProfileEnvironment::Exists(profile.DataRoot() + "/../logostore"));
}

TEST_F(DataFoldersTest, AFolderThatCannotBeMadeFailsAfterTheOthersWereTried) {
  TProfileEnvironment::WriteFile(profile.DataRoot() + "/TVLines");  // a file where a folder belongs
  EXPECT_FALSE(PrepareDataFolders(true));
  // TVLogos and the user folder come after TVLines in the loop, so their existence shows that the
  // failure did not end it.
  EXPECT_TRUE(std::filesystem::is_directory(GlobalPaths.TVLogos));
  EXPECT_TRUE(std::filesystem::is_directory(GlobalPaths.UserFolder));
  bool reported = false;
  // Searched for among all boxes, because the warnings of the other folders stand around the
  // error.
  for (const auto& shown : profile.messageBox.shown) {
    reported |= shown.text == "Could not create directory " + GlobalPaths.TVLines;
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace qv
