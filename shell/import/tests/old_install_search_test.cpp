// The search of the disks for an older installation's files: the walk that neither follows
// links nor enters the kernel's folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/tests/temp_folder.h"
#include "shell/import/old_install_search.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SearchTest : public ::testing::Test {
protected:
  void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary, so the file is closed, with its one byte written, before the
    // search starts.
    std::ofstream(path) << "x";
  }

  // Each hit becomes one string of kind and path below the temp folder, such as "1
  // old/remarks.dat". Sorting makes the result independent of the order in which the disk lists
  // its entries.
  std::vector<std::string> Found(const std::string& root) {
    std::vector<std::string> found;
    TOldInstallSearch search;
    search.OnFolder = [&](const std::string&) {
      ++folders;
      // A false answer ends the walk, so a search caught in a loop stops at the thousandth folder
      // and the test fails instead of hanging.
      return folders < 1000;
    };
    search.OnFound = [&](const TOldFile& file) {
      found.push_back(std::to_string(file.Kind) + " " + fs::relative(file.Folder, temp.Path()).string() + "/" +
                      file.FileName);
    };
    search.SearchFolder(root);
    std::ranges::sort(found);
    return found;
  }

  TempFolder temp;
  int folders = 0;
};

TEST_F(SearchTest, TheUserFilesAndDayFilesAreFoundInHiddenFoldersToo) {
  Touch(temp.Path() + "/old/.hidden/REMARKS.DAT");
  Touch(temp.Path() + "/old/config.dat");
  Touch(temp.Path() + "/old/TVData/vd0001_46370.dat");
  Touch(temp.Path() + "/old/TVData/readme.txt");
  Touch(temp.Path() + "/old/remarks.bak");
  // REMARKS.DAT in capitals counts as kind 1 like the lower-case name, while readme.txt and
  // remarks.bak must be missing from the list.
  EXPECT_EQ(Found(temp.Path() + "/"), (std::vector<std::string>{"1 old/.hidden/REMARKS.DAT", "2 old/config.dat",
                                                                "3 old/TVData/vd0001_46370.dat"}));
}

TEST_F(SearchTest, ALinkIsNeverFollowedSoALoopEndsTheWalk) {
  Touch(temp.Path() + "/old/remarks.dat");
  // The link leads back to the folder above old, so following it would give old/loop/old/loop and
  // so on. The count of 2 below stands for the root and old.
  fs::create_directory_symlink(temp.Path(), temp.Path() + "/old/loop");
  fs::create_symlink(temp.Path() + "/old/remarks.dat", temp.Path() + "/elsewhere_remarks.dat");
  EXPECT_EQ(Found(temp.Path()), (std::vector<std::string>{"1 old/remarks.dat"}));
  EXPECT_EQ(folders, 2);
}

TEST_F(SearchTest, TheKernelsFoldersAndOtherRootsAreNotEntered) {
  std::vector<std::string> entered;
  TOldInstallSearch search;
  search.OwnRoots = {temp.Path() + "/other"};
  Touch(temp.Path() + "/other/remarks.dat");
  Touch(temp.Path() + "/mine/remarks.dat");
  search.OnFolder = [&](const std::string& folder) {
    entered.push_back(folder);
    return true;
  };
  search.SearchFolder(temp.Path());
  EXPECT_EQ(std::ranges::count(entered, temp.Path() + "/other"), 0);
  EXPECT_EQ(std::ranges::count(entered, temp.Path() + "/mine"), 1);
  entered.clear();
  search.OnFolder = [&](const std::string& folder) {
    entered.push_back(folder);
    // True for the root alone lets the walk go one level down and no further, which keeps the test
    // from reading the machine's whole disk.
    return folder == "/";
  };
  search.SearchFolder("/");
  EXPECT_EQ(std::ranges::count(entered, "/proc"), 0);
  EXPECT_EQ(std::ranges::count(entered, "/sys"), 0);
  EXPECT_EQ(entered.size(), 2u) << "the root, then the first folder below it ends the walk";
}

}  // namespace
}  // namespace qv
