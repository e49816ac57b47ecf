/*
 * Checks the hover title's box for one cell while view side, content width, window width and
 * scroll position change.
 */
#include "grid/navigation/extra_title_place.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ExtraTitlePlace, OverTheTextAndPulledBackInside) {
  TExtraTitlePlace place;
  place.Cell = {200, 100, 400, 160};
  place.TimeTextLeft = 42;
  place.TextWidth = 150;
  place.TextHeight = 16;
  place.HRange = 2000;
  place.HPos = 0;
  place.Width = 800;
  // Left is 200 + 42 + 1, right adds the text's 150 plus 12, bottom is 102 + 16 + 2.
  EXPECT_EQ(PlaceExtraTitle(place), (TRect{243, 102, 405, 120}));
  place.TopView = true;
  EXPECT_EQ(PlaceExtraTitle(place), (TRect{243, 123, 405, 141}));
  place.TopView = false;
  // Beyond the content's right end, then beyond the window's right edge less 10.
  place.HRange = 395;
  EXPECT_EQ(PlaceExtraTitle(place), (TRect{233, 102, 395, 120}));
  place.HRange = 2000;
  place.Width = 350;
  EXPECT_EQ(PlaceExtraTitle(place), (TRect{178, 102, 340, 120}));
  // Scrolled by 100, the limit becomes 100 + 350 - 10 = 440, so 405 fits unshifted.
  place.HPos = 100;
  EXPECT_EQ(PlaceExtraTitle(place), (TRect{243, 102, 405, 120}));
}

}  // namespace
}  // namespace qv
