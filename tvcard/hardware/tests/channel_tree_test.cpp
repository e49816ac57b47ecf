#include "tvcard/hardware/channel_tree.h"

#include <gmock/gmock.h>

#include "tvcard/hardware/tests/registry_fixture.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

const std::string Root = "SOFTWARE\\Maker\\ChannelTree";

using ChannelTreeTest = RegistryFixture;

TEST_F(ChannelTreeTest, AnEmptyRootGainsTheFolderOfAllChannels) {
  PlantFolder(Root, std::nullopt);
  KeepChannelTree(Root, 3);
  EXPECT_THAT(FoldersOf(Root), ElementsAre("All Channels"));
  EXPECT_EQ(FilterOf(Root + "\\All Channels"), "*");
  EXPECT_THAT(OrderOf(Root + "\\All Channels"), Optional(0));
}

TEST_F(ChannelTreeTest, LeavesTheRegistryAloneWithoutChannelsOrAUsableRoot) {
  PlantFolder(Root, std::nullopt);
  KeepChannelTree(Root, 0);
  KeepChannelTree("", 3);
  EXPECT_THAT(FoldersOf(Root), ElementsAre());
  // A root that does not exist is not made.
  KeepChannelTree("SOFTWARE\\Missing", 3);
  EXPECT_FALSE(KeyExists("SOFTWARE\\Missing"));
  // A root of 260 characters or more is refused.
  const std::string longRoot = "SOFTWARE\\" + std::string(251, 'r');
  ASSERT_EQ(longRoot.size(), 260u);
  PlantFolder(longRoot, std::nullopt);
  KeepChannelTree(longRoot, 3);
  EXPECT_THAT(FoldersOf(longRoot), ElementsAre());
}

TEST_F(ChannelTreeTest, RenumbersSiblingsInTheOrderOfTheirValues) {
  PlantFolder(Root + "\\Alpha", 5);
  PlantFolder(Root + "\\Beta", std::nullopt);
  PlantFolder(Root + "\\Gamma", 2);
  // Sub-folders form chains of their own; a chain of one is not written.
  PlantFolder(Root + "\\Alpha\\Sport", 9);
  PlantFolder(Root + "\\Alpha\\Film", 3);
  PlantFolder(Root + "\\Gamma\\Only", 7);
  KeepChannelTree(Root, 3);
  EXPECT_THAT(OrderOf(Root + "\\Alpha"), Optional(2));
  EXPECT_THAT(OrderOf(Root + "\\Beta"), Optional(0));
  EXPECT_THAT(OrderOf(Root + "\\Gamma"), Optional(1));
  EXPECT_THAT(OrderOf(Root + "\\Alpha\\Sport"), Optional(1));
  EXPECT_THAT(OrderOf(Root + "\\Alpha\\Film"), Optional(0));
  EXPECT_THAT(OrderOf(Root + "\\Gamma\\Only"), Optional(7));
  EXPECT_THAT(FoldersOf(Root), ElementsAre("Alpha", "Beta", "Gamma"));
}

TEST_F(ChannelTreeTest, SkipsAFolderWhosePathWouldPassTheLimit) {
  // Parent path, "\", name and terminator: 259 is the most a folder may take.
  const std::string fits(ChannelTreePathLimit - 2 - Root.size(), 'f');
  const std::string tooLong(ChannelTreePathLimit - 1 - Root.size(), 'l');
  PlantFolder(Root + "\\" + fits, 8);
  PlantFolder(Root + "\\" + tooLong, 1);
  PlantFolder(Root + "\\Short", 4);
  KeepChannelTree(Root, 1);
  EXPECT_THAT(OrderOf(Root + "\\" + fits), Optional(1));
  EXPECT_THAT(OrderOf(Root + "\\Short"), Optional(0));
  EXPECT_THAT(OrderOf(Root + "\\" + tooLong), Optional(1));
  // Only the over-long folder remains, counted as none, so no default folder is added.
  PlantFolder("SOFTWARE\\Lone", std::nullopt);
  PlantFolder("SOFTWARE\\Lone\\" + std::string(ChannelTreePathLimit - 14, 'x'), std::nullopt);
  KeepChannelTree("SOFTWARE\\Lone", 1);
  EXPECT_EQ(FoldersOf("SOFTWARE\\Lone").size(), 1u);
}

}  // namespace
}  // namespace qv
