/*
 * Checks the scroll target computed for each navigation key from one fixed view, with and without
 * Ctrl and cell selection. Targets are absolute positions, not steps, and come back unclamped.
 */
#include "grid/navigation/key_scroll.h"

#include <gtest/gtest.h>

#include "grid/navigation/nav_keys.h"

namespace qv {
namespace {

TEST(KeyScroll, TargetsByKeyModeAndCtrl) {
  // All sizes differ, so a mixed-up axis or button size shows in the result.
  const TKeyScrollView view{
      .HPos = 500, .VPos = 1000, .HRange = 2300, .VRange = 4000, .Width = 800, .Height = 600, .HorzButton = 16, .VertButton = 17};
  struct Case {
    int key;
    bool ctrl, cellSelect;
    // The flag is true for a horizontal target; nullopt means the key scrolls nothing.
    std::optional<TKeyScroll> expected;
  };
  // Ctrl with an arrow moves a window less one scroll button: 800 - 16 = 784 across, 600 - 17 =
  // 583 down. Left from 500 thus gives -284, below zero, and End gives the full range without
  // taking off the window size.
  const Case cases[] = {
      {NavPageUp, false, false, TKeyScroll{false, 400}},   {NavPageDown, true, false, TKeyScroll{false, 1600}},
      {NavEnd, false, false, TKeyScroll{true, 2300}},      {NavEnd, true, false, TKeyScroll{false, 4000}},
      {NavHome, false, false, TKeyScroll{true, 0}},        {NavHome, true, false, TKeyScroll{false, 0}},
      {NavLeft, false, false, TKeyScroll{true, 380}},      {NavLeft, true, false, TKeyScroll{true, 500 - 784}},
      {NavUp, false, false, TKeyScroll{false, 960}},       {NavUp, true, false, TKeyScroll{false, 1000 - 583}},
      {NavRight, false, false, TKeyScroll{true, 620}},     {NavRight, true, false, TKeyScroll{true, 500 + 784}},
      {NavDown, false, false, TKeyScroll{false, 1040}},    {NavDown, true, false, TKeyScroll{false, 1000 + 583}},
      // With cell selection only Ctrl scrolls, in small steps; the page keys not at all.
      {NavEnd, true, true, TKeyScroll{false, 4000}},       {NavHome, true, true, TKeyScroll{false, 0}},
      {NavLeft, true, true, TKeyScroll{true, 400}},        {NavUp, true, true, TKeyScroll{false, 960}},
      {NavRight, true, true, TKeyScroll{true, 600}},       {NavDown, true, true, TKeyScroll{false, 1040}},
      {NavPageUp, true, true, std::nullopt},               {NavDown, false, true, std::nullopt},
      {' ', false, false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyScrollFor(c.key, c.ctrl, c.cellSelect, view), c.expected) << c.key << " " << c.ctrl << c.cellSelect;
}

}  // namespace
}  // namespace qv
