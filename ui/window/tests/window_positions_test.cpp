#include "ui/window/window_positions.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(RestoredBounds, StaysWithinTheWorkArea) {
  const TRect area{0, 0, 1920, 1040};
  struct TCase {
    TStoredPos normal, restored;
  };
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
