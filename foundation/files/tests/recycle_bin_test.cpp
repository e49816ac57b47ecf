/*
 * Recycles real files and folders inside a temporary tree, then reads back the moved content under
 * Trash/files and its description under Trash/info. The fixture creates the source folder docs and
 * points XDG_DATA_HOME at share in the same tree, so Trash() tells where results must appear.
 * RecycleFile is judged by its return value, 0 or an errno code, and by what is left on disk.
 */
#include "foundation/files/recycle_bin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class RecycleBin : public testing::Test {
protected:
  void SetUp() override {
    root_ = temp_.Path();
    fs::create_directories(root_ / "docs");
    // share is not created here, so the first RecycleFile of a test has to make the trash folders
    // itself.
    environment_.Set("XDG_DATA_HOME", (root_ / "share").string());
  }

  fs::path Trash() const { return root_ / "share" / "Trash"; }

  // ctest runs every test as its own process in parallel: each needs its own folder.
  TempFolder temp_;
  fs::path root_;
  ScopedEnvironment environment_;
};

TEST_F(RecycleBin, MovesTheFileAndDescribesIt) {
  const fs::path file = root_ / "docs" / "Tatort M\xC3\xBCnster.txt";
  std::ofstream(file) << "Krimi";
  ASSERT_EQ(RecycleFile(file.string()), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadWholeFileText(Trash() / "files" / "Tatort M\xC3\xBCnster.txt"), "Krimi");
  const std::string info = ReadWholeFileText(Trash() / "info" / "Tatort M\xC3\xBCnster.txt.trashinfo");
  // The path is percent-encoded by byte: the space becomes %20 and the umlaut's two UTF-8 bytes
  // %C3%BC, while slashes stay.
  EXPECT_THAT(info, testing::MatchesRegex("\\[Trash Info\\]\nPath=.*/docs/Tatort%20M%C3%BCnster\\.txt\n"
                                          "DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n"));
  EXPECT_EQ((fs::status(Trash()).permissions() & fs::perms::all), fs::perms::owner_all);
}

TEST_F(RecycleBin, SameNamesGetTheirOwnPlaceAndFoldersGoWhole) {
  for (const char* content : {"one", "two"}) {
    std::ofstream(root_ / "docs" / "a.txt") << content;
    ASSERT_EQ(RecycleFile((root_ / "docs" / "a.txt").string()), 0);
  }
  EXPECT_EQ(ReadWholeFileText(Trash() / "files" / "a.txt"), "one");
  // The counter goes before the extension, and the info file follows the new name.
  EXPECT_EQ(ReadWholeFileText(Trash() / "files" / "a.2.txt"), "two");
  EXPECT_TRUE(fs::exists(Trash() / "info" / "a.2.txt.trashinfo"));

  std::ofstream(root_ / "docs" / "inner.txt") << "x";
  // Despite the trailing slash the entry in the trash must still be named docs.
  ASSERT_EQ(RecycleFile((root_ / "docs/").string()), 0);
  EXPECT_FALSE(fs::exists(root_ / "docs"));
  EXPECT_EQ(ReadWholeFileText(Trash() / "files" / "docs" / "inner.txt"), "x");
}

TEST_F(RecycleBin, LongNamesWork) {
  fs::path folder = root_ / "docs";
  // Four names of 80 characters take the path past 256 while each name stays below the usual limit
  // of 255 bytes.
  for (int i = 0; i < 4; ++i) folder /= std::string(80, static_cast<char>('a' + i));
  fs::create_directories(folder);
  std::ofstream(folder / "file.dat") << "data";
  ASSERT_GT(folder.string().size(), 256u);
  EXPECT_EQ(RecycleFile((folder / "file.dat").string()), 0);
  EXPECT_TRUE(fs::exists(Trash() / "files" / "file.dat"));
}

TEST_F(RecycleBin, MissingFilesFailWithoutLeavingAnything) {
  EXPECT_EQ(RecycleFile((root_ / "docs" / "missing.txt").string()), ENOENT);
  EXPECT_EQ(RecycleFile(""), EINVAL);
  EXPECT_EQ(RecycleFile("/"), ENOENT);
  EXPECT_FALSE(fs::exists(Trash() / "info" / "missing.txt.trashinfo"));
}

}  // namespace
}  // namespace qv
