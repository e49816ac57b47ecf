#include "grid/navigation/nav_choice.h"

#include <gtest/gtest.h>

#include "grid/navigation/nav_keys.h"

namespace qv {
namespace {

// Cells of 100 x 50 in rows and columns; a name per cell for the messages.
class NavChoice : public ::testing::Test {
protected:
  TCell* AddCell(int left, int top, int right, int bottom) {
    cells_.push_back(std::make_unique<TCell>());
    cells_.back()->Score = 1;
    cells_.back()->Bounds = {left, top, right, bottom};
    return cells_.back().get();
  }
  TCell* At(int column, int row) { return AddCell(column * 100, row * 50, column * 100 + 100, row * 50 + 50); }
  // Index of the chosen cell, -1 for none.
  int Choose(const TCell& from, int key, int height = 1000) {
    const TCell* chosen = ChooseNavCell(cells_, from, key, height);
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (cells_[i].get() == chosen) return static_cast<int>(i);
    return -1;
  }

  TCellList cells_;
};

TEST_F(NavChoice, ArrowsMoveToTheNeighbourAndNotPastTheEdge) {
  // Three columns of three rows; index = column * 3 + row.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) At(column, row);
  const TCell& topMiddle = *cells_[3];
  const TCell& centre = *cells_[4];
  struct Case {
    const TCell* from;
    int key, expected;
  };
  const Case cases[] = {
      {&centre, NavUp, 3},        {&centre, NavDown, 5},     {&centre, NavLeft, 1},    {&centre, NavRight, 7},
      {&topMiddle, NavUp, -1},    {&topMiddle, NavDown, 4},  {&topMiddle, NavLeft, 0}, {&topMiddle, NavRight, 6},
      {cells_[0].get(), NavLeft, -1}, {cells_[8].get(), NavDown, -1}, {cells_[8].get(), NavRight, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(*c.from, c.key), c.expected) << c.key;
  // Up from the top row: every other cell lies more than 45 degrees off upwards.
  Choose(topMiddle, NavUp);
  for (const auto& cell : cells_)
    EXPECT_TRUE(cell.get() == &topMiddle || std::abs(cell->NavAngle) > 45) << cell->NavAngle;
}

TEST_F(NavChoice, AnglesTurnWithTheKeyAndDistancesAreInPixels) {
  TCell& from = *At(1, 1);
  TCell& above = *At(1, 0);
  TCell& right = *At(2, 1);
  TCell& below = *At(1, 3);
  Choose(from, NavUp);
  EXPECT_EQ(above.NavAngle, 0);
  EXPECT_EQ(right.NavAngle, -90);
  EXPECT_EQ(std::abs(below.NavAngle), 180);
  Choose(from, NavRight);
  EXPECT_EQ(right.NavAngle, 0);
  EXPECT_EQ(above.NavAngle, 90);
  EXPECT_EQ(right.NavDistance, 100);
  EXPECT_EQ(below.NavDistance, 100);
}

TEST_F(NavChoice, SidewaysTheNearerOfTheNearlyStraightWins) {
  TCell& from = *AddCell(0, 100, 100, 150);
  AddCell(400, 100, 500, 150);   // straight right, 400 away
  AddCell(100, 50, 200, 100);    // right and up, 27 degrees and 111 away
  EXPECT_EQ(Choose(from, NavRight), 2);
  // Upwards the straighter one wins: the near cell is 63 degrees off, the far one 90.
  EXPECT_EQ(Choose(from, NavUp), -1);
}

TEST_F(NavChoice, PageKeysJumpUpToAScreenAndHomeEndToTheLastInLine) {
  for (int row = 0; row < 6; ++row) At(0, row);  // tops 0, 50, ..., 250
  At(1, 5);                                      // off the line
  struct Case {
    int from, key, height, expected;
  };
  const Case cases[] = {
      {0, NavPageDown, 200, 3},  // top 150 is the last less than 200 below
      {0, NavPageDown, 1000, 5}, {5, NavPageUp, 200, 2}, {0, NavEnd, 200, 5}, {5, NavHome, 200, 0},
      {2, NavPageDown, 40, 3},   // nothing within reach: the nearest straight one
      {6, NavHome, 200, -1},     // nothing straight above the cell off the line
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(*cells_[c.from], c.key, c.height), c.expected) << c.from << " " << c.key;
}

TEST_F(NavChoice, CellsSharingTheCentreOrWithoutWidthLieInNoDirection) {
  TCell& from = *At(0, 0);
  AddCell(0, 0, 100, 50);      // the same bounds: the same centre
  AddCell(20, 10, 80, 40);     // a smaller one around the same centre
  AddCell(0, 60, 0, 100);      // no width
  EXPECT_EQ(Choose(from, NavDown), -1);
  for (int key = NavPageUp; key <= NavDown; ++key) EXPECT_EQ(Choose(from, key), -1) << key;
  At(0, 2);
  EXPECT_EQ(Choose(from, NavDown), 4);
  EXPECT_EQ(Choose(*cells_[1], NavDown), 4);
}

}  // namespace
}  // namespace qv
