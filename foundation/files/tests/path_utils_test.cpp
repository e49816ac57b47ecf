/*
 * Pins down the path helpers with tables of input and expected output, then checks the disk
 * queries on a real temporary folder. The tables concentrate on edges: empty text, the root, paths
 * ending in a separator and names without one. Letters outside ASCII are written as escaped UTF-8
 * bytes, so the expected bytes do not depend on the source encoding.
 */
#include "foundation/files/path_utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

using TCases = std::vector<std::pair<std::string, std::string>>;

TEST(PathUtils, TrailingSeparators) {
  EXPECT_EQ(AddTrailingBackslash(""), "");
  EXPECT_EQ(AddTrailingBackslash("/"), "/");
  EXPECT_EQ(AddTrailingBackslash("/home/tv"), "/home/tv/");
  EXPECT_EQ(AddTrailingBackslash("/home/tv/"), "/home/tv/");
  EXPECT_EQ(RemoveTrailingBackslash("/"), "/");
  EXPECT_EQ(RemoveTrailingBackslash("/home/tv/"), "/home/tv");
  // Only one separator is taken off, so a doubled one leaves a path that still ends in "/".
  EXPECT_EQ(RemoveTrailingBackslash("/home/tv//"), "/home/tv/");
  EXPECT_EQ(RemoveTrailingBackslash("a/"), "a");
  EXPECT_EQ(AddTrailingSlash(""), "");
  EXPECT_EQ(AddTrailingSlash("http://host/tv"), "http://host/tv/");
  EXPECT_EQ(AddTrailingSlash("http://host/"), "http://host/");
}

TEST(PathUtils, NetworkPaths) {
  EXPECT_FALSE(IsNetworkPath(""));
  EXPECT_FALSE(IsNetworkPath("/home/tv"));
  EXPECT_TRUE(IsNetworkPath("//server/share"));
  EXPECT_TRUE(IsNetworkPath("\\\\server\\share"));
  // A doubled slash in the middle counts too, not only one at the start.
  EXPECT_TRUE(IsNetworkPath("/mnt//x"));
}

TEST(PathUtils, NameParts) {
  const TCases noExt = {{"/data/vd123.dat", "vd123"}, {"a.b.c", "a.b"}, {"/x.y/name", "name"}, {"plain", "plain"}};
  for (const auto& [path, name] : noExt) EXPECT_EQ(ExtractFileNameNoExt(path), name) << path;

  // The separators are tried in the order "/", "\", ":". For "c:\dir\file.txt" the backslash step
  // already leaves "file.txt"; "mailto:someone" needs the colon step.
  const TCases url = {{"http://host/dir/file.idx", "file.idx"},
                      {"http://host/dir/", ""},
                      {"c:\\dir\\file.txt", "file.txt"},
                      {"mailto:someone", "someone"},
                      {"plain", "plain"}};
  for (const auto& [path, name] : url) EXPECT_EQ(ExtractUrlFileName(path), name) << path;

  // "/home" stays as it is because its only slash is the root. In "/home/tv/" the last slash is
  // the final one, so only that is cut off.
  const TCases parent = {{"/home/tv/data", "/home/tv"}, {"/home", "/home"}, {"rel/sub", "rel"}, {"plain", "plain"},
                         {"/home/tv/", "/home/tv"}};
  for (const auto& [path, folder] : parent) EXPECT_EQ(ExtractParentFolder(path), folder) << path;

  const TCases last = {{"/home/tv/Anwendungsdaten", "Anwendungsdaten"}, {"/usr", "usr"}, {"/home/", ""},
                       {"plain", "plain"}};
  for (const auto& [path, folder] : last) EXPECT_EQ(ExtractLastFolderName(path), folder) << path;

  // At most 255 characters, counted as characters, not bytes.
  std::string longName;
  // Each "ä" takes two bytes, so 300 of them are 600 bytes; the 255 kept make 510.
  for (int i = 0; i < 300; ++i) longName += "\xC3\xA4";
  const std::string cut = ExtractLastFolderName("/x/" + longName);
  EXPECT_EQ(cut.size(), 510u);
}

TEST(PathUtils, CapitalizePath) {
  // A space does not begin a word, hence "Tv data". "É" at the start of a part is lowered and
  // stays small, as only ASCII letters are raised again, and "Ÿ" changes both of its bytes.
  const TCases cases = {{"/HOME/TV DATA/", "/Home/Tv data"},
                        {"/m\xC3\x9CNCHEN/\xC3\x89T\xC3\x89/x", "/M\xC3\xBCnchen/\xC3\xA9t\xC3\xA9/X"},
                        {"a\\bC/\xC5\xB8", "A\\Bc/\xC3\xBF"},
                        {"/", "/"}};
  for (const auto& [path, capitalized] : cases) EXPECT_EQ(CapitalizePath(path), capitalized) << path;
}

// The two files differ in size, 5 and 3 bytes, so a returned size also tells which file was found.
class PathUtilsFiles : public testing::Test {
protected:
  void SetUp() override {
    folder_ = temp_.Path();
    std::filesystem::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "vd001.dat") << "12345";
    std::ofstream(folder_ / ".hidden.dat") << "123";
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  TempFolder temp_;
  std::filesystem::path folder_;
};

TEST_F(PathUtilsFiles, FileSizesByNameOrPattern) {
  EXPECT_EQ(GetFileSizeByName(Path("vd001.dat")), 5);
  EXPECT_EQ(GetFileSizeByName(Path("vd0??.dat")), 5);
  EXPECT_EQ(GetFileSizeByName(Path(".hid*")), 3);
  EXPECT_EQ(GetFileSizeByName(Path("missing.dat")), 0);
  // The pattern matches only the folder "sub", which is passed over because it is not a file.
  EXPECT_EQ(GetFileSizeByName(Path("su*")), 0);
  EXPECT_EQ(GetFileSizeByName(Path("sub")), 0);
  // The folder to search is missing, so the listing ends before its first entry and the size is 0.
  EXPECT_EQ(GetFileSizeByName(Path("nofolder/*.dat")), 0);
}

TEST_F(PathUtilsFiles, CanEnterDirectory) {
  EXPECT_TRUE(CanEnterDirectory(Path("sub")));
  EXPECT_FALSE(CanEnterDirectory(Path("vd001.dat")));
  EXPECT_FALSE(CanEnterDirectory(Path("missing")));
  EXPECT_FALSE(CanEnterDirectory(""));
  const auto before = std::filesystem::current_path();
  // 0600 takes away the right to enter while the folder stays readable. Root passes this check
  // regardless, so the expectation is skipped for it.
  chmod(Path("sub").c_str(), 0600);
  if (geteuid() != 0) {
    EXPECT_FALSE(CanEnterDirectory(Path("sub")));
  }
  // Gives the right back, so that the folder can be entered again after the test.
  chmod(Path("sub").c_str(), 0700);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace qv
