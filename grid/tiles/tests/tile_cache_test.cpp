#include "grid/tiles/tile_cache.h"

#include "foundation/base/address_sanitizer.h"

#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class TileCacheTest : public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }

  // count tiles of 10 x 10 in a row from x 0 on, all rendered.
  void MakeRendered(int count) {
    for (int i = 0; i < count; ++i) {
      TCachesite* tile = cache_.New({i * 10, 0, i * 10 + 10, 10});
      cache_.Prepare(tile);
      tile->Rendered = true;
    }
  }

  TTileCache cache_;
};

TEST_F(TileCacheTest, PreparedTilesHaveAFreshBitmapOfTheirSizeAndCountTheBytesItHolds) {
  TCachesite* tile = cache_.New({10, 20, 210, 120});
  EXPECT_EQ(cache_.Bytes(), 0);
  EXPECT_EQ(cache_.Prepare(tile), tile);
  ASSERT_TRUE(tile->Bitmap);
  EXPECT_EQ(tile->Bitmap->Width(), 200);
  EXPECT_EQ(tile->Bitmap->Height(), 100);
  EXPECT_EQ(tile->Bitmap->PixelFormat(), 24);
  EXPECT_FALSE(tile->Rendered);
  // A 24-bit bitmap holds its pixels at four bytes each.
  EXPECT_EQ(cache_.Bytes(), 80000);
  EXPECT_EQ(cache_.RenderedCount(), 0);
  EXPECT_EQ(cache_.Prepare(nullptr), nullptr);

  tile->Rendered = true;
  TCachesite* other = cache_.New({0, 0, 10, 10});
  cache_.Prepare(other);
  other->Rendered = true;
  EXPECT_EQ(cache_.RenderedCount(), 2);
  cache_.DropPicture(tile);
  EXPECT_FALSE(tile->Rendered);
  EXPECT_FALSE(tile->Bitmap);
  EXPECT_EQ(cache_.RenderedCount(), 1);
  cache_.DropPicture(nullptr);
  EXPECT_EQ(cache_.RenderedCount(), 0);
  EXPECT_EQ(cache_.Bytes(), 0);
  EXPECT_TRUE(cache_.Holds(other));
  EXPECT_EQ(cache_.IndexOf(other), 1);
  cache_.FreeAll();
  EXPECT_FALSE(cache_.Holds(other));
  EXPECT_EQ(cache_.IndexOf(nullptr), -1);
}

TEST_F(TileCacheTest, TrimKeepsEightyOrMorePicturesOnlyWhileItMust) {
  // 81 rendered, the first 76 in sight (x 0..760): 5 out of sight; trimming stops below 80.
  MakeRendered(81);
  cache_.Trim({0, 0, 760, 10}, tpKeepEighty);
  EXPECT_EQ(cache_.RenderedCount(), 79);
  EXPECT_FALSE(cache_.Tiles()[76]->Rendered);
  EXPECT_FALSE(cache_.Tiles()[77]->Rendered);
  EXPECT_TRUE(cache_.Tiles()[78]->Rendered);

  cache_.FreeAll();
  MakeRendered(80);
  cache_.Trim({0, 0, 10, 10}, tpKeepEighty);
  EXPECT_EQ(cache_.RenderedCount(), 80);
}

TEST_F(TileCacheTest, TrimByTheOtherPolicies) {
  MakeRendered(10);
  cache_.Trim({15, 0, 35, 10}, tpKeepInSight);  // meets tiles 1, 2 and 3
  EXPECT_EQ(cache_.RenderedCount(), 3);
  EXPECT_TRUE(cache_.Tiles()[1]->Rendered);
  EXPECT_TRUE(cache_.Tiles()[3]->Rendered);
  cache_.Trim({15, 0, 35, 10}, tpKeepNone);
  EXPECT_EQ(cache_.RenderedCount(), 0);
}

// A picture begun and not finished holds as much memory as a rendered one: the trims count it
// among the pictures they keep and free it out of sight, with what was drawn of it.
TEST_F(TileCacheTest, BegunPicturesAreTrimmedLikeRenderedOnes) {
  MakeRendered(80);
  TCachesite* begun = cache_.New({800, 0, 810, 10});
  cache_.Prepare(begun);
  begun->CellsDone = 3;
  // 81 pictures, one more than kept: the first ones out of sight go, down to 79.
  cache_.Trim({790, 0, 810, 10}, tpKeepEighty);
  EXPECT_EQ(cache_.RenderedCount(), 78);
  EXPECT_TRUE(begun->Bitmap);
  cache_.Trim({0, 0, 10, 10}, tpKeepInSight);
  EXPECT_FALSE(begun->Bitmap);
  EXPECT_FALSE(begun->CellsDone);
}

TEST_F(TileCacheTest, APictureOnFreedMemoryIsAsWhiteAsANewOne) {
  TCachesite* tile = cache_.New({0, 0, 30, 20});
  cache_.Prepare(tile);
  tile->Bitmap->Canvas().Brush = {clRed, TBrushStyle::bsSolid};
  tile->Bitmap->Canvas().FillRect({0, 0, 30, 20});
  ASSERT_EQ(tile->Bitmap->Canvas().Pixel(0, 0), clRed);
  const uchar* memory = tile->Bitmap->Image().constBits();
  cache_.FreeAll();
  TCachesite* again = cache_.New({5, 5, 35, 25});
  cache_.Prepare(again);
  EXPECT_EQ(again->Bitmap->Image().constBits(), memory);
  EXPECT_EQ(again->Bitmap->Canvas().Pixel(0, 0), clWhite);
  EXPECT_EQ(again->Bitmap->Canvas().Pixel(29, 19), clWhite);
  EXPECT_EQ(again->Bitmap->PixelFormat(), 24);
  EXPECT_EQ(cache_.Bytes(), 30 * 20 * 4);  // a 24-bit picture is held at four bytes a pixel
  // Another size gets memory of its own.
  TCachesite* other = cache_.New({0, 0, 10, 10});
  cache_.Prepare(other);
  EXPECT_EQ(other->Bitmap->Width(), 10);
  EXPECT_EQ(other->Bitmap->Canvas().Pixel(9, 9), clWhite);
}

// A picture of a size no spare has takes the memory of the smallest spare that holds it, white.
TEST_F(TileCacheTest, APictureOfANewSizeTakesTheSmallestSpareThatHoldsIt) {
  // Columns as tall as a screen, of three widths.
  const uchar* memory[3] = {};
  const TRect bounds[3] = {{0, 0, 300, 1000}, {300, 0, 500, 1000}, {500, 0, 600, 1000}};
  for (int i = 0; i < 3; ++i) {
    TCachesite* tile = cache_.New(bounds[i]);
    cache_.Prepare(tile);
    tile->Bitmap->Canvas().Brush = {clRed, TBrushStyle::bsSolid};
    tile->Bitmap->Canvas().FillRect({0, 0, 300, 1000});
    memory[i] = tile->Bitmap->Image().constBits();
  }
  cache_.FreeAll();
  TCachesite* narrower = cache_.New({0, 0, 150, 1000});
  cache_.Prepare(narrower);
  EXPECT_EQ(narrower->Bitmap->Canvas().Pixel(149, 999), clWhite);
#if !QV_ADDRESS_SANITIZER  // there every picture has memory of its own
  EXPECT_EQ(narrower->Bitmap->Image().constBits(), memory[1]);
#endif
  // The spares of the other sizes still serve their own size.
  TCachesite* same = cache_.New({0, 0, 300, 1000});
  cache_.Prepare(same);
  EXPECT_EQ(same->Bitmap->Image().constBits(), memory[0]);
}

// A picture larger than every spare takes the memory of neighbouring spares, freed together.
TEST_F(TileCacheTest, APictureLargerThanEverySpareTakesTheirMemoryTogether) {
  const uchar* first = nullptr;
  const TRect bounds[3] = {{0, 0, 300, 1000}, {300, 0, 500, 1000}, {500, 0, 600, 1000}};
  for (const TRect& each : bounds) {
    TCachesite* tile = cache_.New(each);
    cache_.Prepare(tile);
    if (!first) first = tile->Bitmap->Image().constBits();
  }
  cache_.FreeAll();
  TCachesite* wider = cache_.New({0, 0, 600, 1000});
  cache_.Prepare(wider);
  EXPECT_EQ(wider->Bitmap->Canvas().Pixel(599, 999), clWhite);
#if !QV_ADDRESS_SANITIZER  // there every picture has memory of its own
  EXPECT_EQ(wider->Bitmap->Image().constBits(), first);
#endif
}

TEST_F(TileCacheTest, RoomForOneMorePictureIsMadeOutsideTheKeptArea) {
  MakeRendered(79);
  EXPECT_TRUE(cache_.MakeRoomBeside({0, 0, 10, 10}));
  EXPECT_EQ(cache_.RenderedCount(), 79);
  cache_.FreeAll();
  // 80 rendered, the first 78 kept: the first one outside goes.
  MakeRendered(80);
  EXPECT_TRUE(cache_.MakeRoomBeside({0, 0, 780, 10}));
  EXPECT_EQ(cache_.RenderedCount(), 79);
  EXPECT_FALSE(cache_.Tiles()[78]->Rendered);
  EXPECT_TRUE(cache_.Tiles()[79]->Rendered);
  // All 80 kept: no room.
  cache_.FreeAll();
  MakeRendered(80);
  EXPECT_FALSE(cache_.MakeRoomBeside({0, 0, 800, 10}));
  EXPECT_EQ(cache_.RenderedCount(), 80);
}

TEST(RectsMeetTest, EdgesThatOnlyTouchDoNotMeet) {
  EXPECT_TRUE(RectsMeet({0, 0, 10, 10}, {9, 9, 20, 20}));
  EXPECT_FALSE(RectsMeet({0, 0, 10, 10}, {10, 0, 20, 10}));
  EXPECT_FALSE(RectsMeet({0, 0, 10, 10}, {0, 10, 10, 20}));
  EXPECT_FALSE(RectsMeet({0, 0, 10, 10}, {5, 5, 5, 8}));
}

}  // namespace
}  // namespace qv
