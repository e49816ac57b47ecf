/*
 * Checks how the media-centre edition builds its channel groups from a list file named in the
 * registry. The fixture gives each test a temporary folder as registry root, and PointAtList
 * stores a list there and registers its path.
 */
#include "download/editions/modifier_tellmar.h"

#include <gtest/gtest.h>

#include <fstream>

#include "download/editions/modifier_std.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

class TellmarGroups : public ::testing::Test {
protected:
  void SetUp() override { env_.Set("QUORVANE_REGISTRY_ROOT", root_.Path()); }

  void PointAtList(const std::string& content) {
    const std::string path = root_.Path() + "/kanum.txt";
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // before it is read.
    std::ofstream(path) << content;
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(TModifierTellmar::ChannelListKey, true));
    registry.WriteString("kanum", path);
  }

  // Every id in a group line ends with a semicolon, so counting these counts the ids.
  static int CountIds(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), ';')); }

  TempFolder root_;
  // Declared after root_, so it is destroyed first, while the folder still exists.
  ScopedEnvironment env_;
};

TEST_F(TellmarGroups, SplitsTheListIntoGroupsOf111) {
  // Five lines that must be skipped: a comment, a blank line, text, a negative number and zero.
  std::string list = "// channel list\r\n\r\n  abc\r\n-5\r\n0\r\n";
  for (int id = 1; id <= 250; ++id) list += "  " + std::to_string(1000 + id) + "\r\n";
  PointAtList(list);
  TModifierTellmar edition;
  // The factor 10 shows that the look-up is used: 1001 becomes 10010.
  edition.OnKanumToChannel = [](std::int32_t kanum) { return kanum * 10; };
  const auto groups = edition.GetChannelGroups();
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 3u);
  EXPECT_EQ((*groups)[0].rfind("group=[Gruppe1]=10010;10020;", 0), 0u);
  EXPECT_EQ((*groups)[1].rfind("group=[Gruppe2]=", 0), 0u);
  EXPECT_EQ((*groups)[2].rfind("group=[Gruppe3]=", 0), 0u);
  EXPECT_EQ(CountIds((*groups)[0]), 111);
  EXPECT_EQ(CountIds((*groups)[1]), 111);
  // 250 ids less two full groups of 111 leave 28.
  EXPECT_EQ(CountIds((*groups)[2]), 28);
  EXPECT_EQ((*groups)[2].substr((*groups)[2].size() - 6), "12500;");
}

TEST_F(TellmarGroups, NothingWithoutValueFileOrLines) {
  TModifierTellmar edition;
  EXPECT_FALSE(edition.GetChannelGroups());  // no registry value
  PointAtList("");
  EXPECT_FALSE(edition.GetChannelGroups());  // no lines
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(TModifierTellmar::ChannelListKey, true));
  registry.WriteString("kanum", root_.Path() + "/missing.txt");
  EXPECT_FALSE(edition.GetChannelGroups());
  // A usable list is in place again, so the empty result below comes from the edition and not from
  // missing data.
  PointAtList("12\r\n");
  EXPECT_FALSE(TModifierStd().GetChannelGroups());  // the standard edition brings none
}

}  // namespace
}  // namespace qv
