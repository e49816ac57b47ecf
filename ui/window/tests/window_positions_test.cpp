/*
 * Tests the settings file and the placement arithmetic without creating a window. The file tests
 * write raw XML into a temporary folder, call the load and save functions on it and then compare
 * positions or the file's text. The placement tests feed plain rectangles and monitor lists to
 * functions that depend on their arguments alone, so the expected numbers can be worked out by
 * hand.
 */
#include "ui/window/window_positions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

class WindowPositionFile : public ::testing::Test {
protected:
  // Replaces the whole file, and binary mode keeps the line ends and bytes as given, so a later
  // text comparison is exact.
  void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }

  const TVersionInfo v310{3, 1, 0, 0, "3.10"};
  TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it: members are built in declaration
  // order.
  std::string file_ = folder_.Path() + "/winsettings.xml";
};

TEST_F(WindowPositionFile, EachVersionKeepsItsOwnPositionsAndOtherNodesStay) {
  EXPECT_EQ(WindowPosPath(v310, "frmOptions"), "settings/v310/windows/frmOptions/pos");
  EXPECT_EQ(LoadStoredPos(file_, v310, "frmOptions"), std::nullopt) << "no file";
  // Holds an entry for the same form under another version, and a print node that has nothing to
  // do with windows; both have to survive the saves below.
  Write("<?xml version='1.0' encoding='UTF-8' ?>\r\n<settings>\r\n<v300><windows><frmOptions><pos>"
        "<winX>1</winX><winY>2</winY><winW>300</winW><winH>200</winH></pos></frmOptions></windows></v300>\r\n"
        "<print><border><left>15</left></border></print>\r\n</settings>\r\n");
  EXPECT_EQ(LoadStoredPos(file_, v310, "frmOptions"), std::nullopt) << "another version's entry";
  ASSERT_TRUE(SaveStoredPos(file_, v310, "frmOptions", {10, 20, 640, 480}));
  EXPECT_EQ(LoadStoredPos(file_, v310, "frmOptions"), (TStoredPos{10, 20, 640, 480}));
  EXPECT_EQ(LoadStoredPos(file_, {3, 0, 0, 0, "3.00"}, "frmOptions"), (TStoredPos{1, 2, 300, 200}));
  // A second save with four new values tells replacing from appending: if a second set were added,
  // the old winX of 10 would still be in the text.
  ASSERT_TRUE(SaveStoredPos(file_, v310, "frmOptions", {11, 21, 641, 481}));
  const std::string saved = ReadWholeFileText(file_);
  EXPECT_NE(saved.find("<left>15</left>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<winX>10</winX>"), std::string::npos) << "values are replaced, not added";
  EXPECT_EQ(LoadStoredPos(file_, v310, "frmOptions"), (TStoredPos{11, 21, 641, 481}));
}

TEST_F(WindowPositionFile, MissingValuesReadAsZero) {
  Write("<settings><v310><windows><frmMain><pos><winX>7</winX></pos></frmMain></windows></v310></settings>");
  EXPECT_EQ(LoadStoredPos(file_, v310, "frmMain"), (TStoredPos{7, 0, 0, 0}));
}

TEST_F(WindowPositionFile, AFileThatDidNotLoadIsNeverSavedOver) {
  // Five elements are still open at the end. What was parsed looks usable, but saving it would
  // make the loss of the rest permanent.
  const std::string cutOff = "<settings><v300><windows><frmOptions><pos><winX>1</winX>";
  Write(cutOff);
  EXPECT_FALSE(SaveStoredPos(file_, v310, "frmMain", {1, 2, 3, 4}));
  EXPECT_EQ(ReadWholeFileText(file_), cutOff);

  std::filesystem::remove(file_);
  // A directory exists at the path but is no regular file, so it cannot pass as an empty file and
  // the save is refused.
  std::filesystem::create_directory(file_);
  EXPECT_FALSE(SaveStoredPos(file_, v310, "frmMain", {1, 2, 3, 4})) << "not a file";
  EXPECT_TRUE(std::filesystem::is_directory(file_));

  std::filesystem::remove(file_);
  Write("");
  EXPECT_TRUE(SaveStoredPos(file_, v310, "frmMain", {1, 2, 3, 4})) << "an empty file holds nothing to lose";
}

TEST(WindowPlacement, DefaultPlaceByPercentages) {
  const TRect area{0, 0, 2000, 1000};
  const TStoredPos current{5, 6, 300, 200};
  EXPECT_EQ(DefaultWindowPos(current, area, 97, 90, 0, 0), (TStoredPos{30, 50, 1940, 900}));
  EXPECT_EQ(DefaultWindowPos(current, area, 97, 90, 1140, 0), (TStoredPos{430, 50, 1140, 900}));
  // The width limit wins over 98 percent (1960), while the height limit of 920 is above the
  // computed 900 and changes nothing.
  EXPECT_EQ(DefaultWindowPos(current, area, 98, 90, 1140, 920), (TStoredPos{430, 50, 1140, 900}));
  EXPECT_EQ(DefaultWindowPos(current, area, 0, 0, 0, 0), current);
  // The area starts at 100, so the left edge is 100 + (1000 - 500) / 2 = 350. A height percentage
  // of 0 keeps both the top and the height of current.
  EXPECT_EQ(DefaultWindowPos(current, {100, 50, 1100, 550}, 50, 0, 0, 0), (TStoredPos{350, 6, 500, 200}));
}

TEST(WindowPlacement, LoadedPositionsStayOnTheWorkArea) {
  const TRect area{0, 0, 1920, 1040};
  struct TCase {
    TStoredPos stored, placed;
    bool offScreen;
  };
  // Position and size are limited separately. The 4000 by 3000 window is cut to the area's size
  // yet stays at 100, 100, so it still reaches past the right and bottom edges.
  for (const TCase& c : std::vector<TCase>{
           {{100, 100, 800, 600}, {100, 100, 800, 600}, false},
           {{5000, 100, 800, 600}, {1918, 100, 800, 600}, false},
           {{100, 5000, 800, 600}, {100, 1010, 800, 600}, false},
           {{-300, -20, 3, 0}, {0, 0, 10, 10}, false},
           {{100, 100, 4000, 3000}, {100, 100, 1920, 1040}, false},
           {{5000, -700, 3, 3000}, {5000, -700, 10, 1040}, true},
       }) {
    EXPECT_EQ(ClampStoredPos(c.stored, area, c.offScreen), c.placed) << c.stored.Left << "," << c.stored.Top;
  }
}

TEST(WindowPlacement, MaximisedBoundsByMultiMonitorMode) {
  // Two monitors side by side, the primary with a task bar at the bottom, the second lower and
  // with a bar at its top.
  const std::vector<TMonitor> two = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                                     {{1920, 100, 3200, 1124}, {1920, 130, 3200, 1124}, false}};
  const TRect onSecond{2000, 300, 2400, 600};
  EXPECT_EQ(MaximizedBounds(two, 0, onSecond), (TRect{1920, 130, 3200, 1124}));
  // The top is the lower of the two work area tops, 130, and the bottom the higher of the two
  // bottoms, 1040; the width is that of both screens.
  EXPECT_EQ(MaximizedBounds(two, 1, onSecond), (TRect{0, 130, 3200, 1040}));
  // Mode 3 uses the full screen bounds, so it covers both task bars.
  EXPECT_EQ(MaximizedBounds(two, 3, onSecond), (TRect{0, 0, 3200, 1124}));
  // Mode 2 spans monitors stacked one above the other, within their common width.
  const std::vector<TMonitor> stacked = {{{0, 0, 1920, 1080}, {60, 0, 1920, 1040}, true},
                                         {{0, -1024, 1280, 0}, {0, -1024, 1280, 0}, false}};
  // The left edge is max(60, 0) and the right edge min(1920, 1280); top and bottom come from the
  // screen bounds.
  EXPECT_EQ(MaximizedBounds(stacked, 2, onSecond), (TRect{60, -1024, 1280, 1080}));
  // Without a task bar taking height the bottom line stays free, except for the whole desktop.
  const std::vector<TMonitor> bare = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true},
                                      {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, false}};
  EXPECT_EQ(MaximizedBounds(bare, 0, onSecond), (TRect{1920, 0, 3840, 1078}));
  EXPECT_EQ(MaximizedBounds(bare, 1, onSecond), (TRect{0, 0, 3840, 1078}));
  EXPECT_EQ(MaximizedBounds(bare, 3, onSecond), (TRect{0, 0, 3840, 1080}));
  // With a single monitor the mode does not count: even mode 3 takes the work area and gives up
  // the 2 pixels.
  EXPECT_EQ(MaximizedBounds({bare.front()}, 3, onSecond), (TRect{0, 0, 1920, 1078})) << "one monitor";
}

TEST(WindowPlacement, MoveFullyInside) {
  const TRect area{1920, 0, 3840, 1040};
  EXPECT_EQ(MoveFullyInside({100, 100, 500, 400}, area), (TRect{1920, 100, 2320, 400}));
  // Both edges overhang, so the rectangle moves back by its own size: 3840 - 400 = 3440 and 1040 -
  // 300 = 740.
  EXPECT_EQ(MoveFullyInside({3700, 900, 4100, 1200}, area), (TRect{3440, 740, 3840, 1040}));
  EXPECT_EQ(MoveFullyInside({2000, 10, 2100, 20}, area), (TRect{2000, 10, 2100, 20}));
}

TEST(RestoredBounds, StaysWithinTheWorkArea) {
  const TRect area{0, 0, 1920, 1040};
  struct TCase {
    TStoredPos normal, restored;
  };
  // Steps of 10 keep the last digit: 1805 goes down 29 steps to 1515, the first value where 400
  // more pixels end within 1920. A left edge of 5000 is first set to 1920 and then steps to
  // exactly 1520.
  for (const TCase& c : std::vector<TCase>{
           {{100, 100, 400, 300}, {100, 100, 400, 300}},
           {{1805, 905, 400, 300}, {1515, 735, 400, 300}},
           {{5000, 3000, 400, 300}, {1520, 740, 400, 300}},
           {{3, 7, 2500, 1500}, {3, 7, 1910, 1030}},   // shrunk; never pulled past the left or top
           {{25, 15, 1915, 1035}, {5, 5, 1910, 1030}},
       }) {
    EXPECT_EQ(RestoredBounds(c.normal, area), c.restored) << c.normal.Left << "," << c.normal.Top;
  }
}

}  // namespace
}  // namespace qv
