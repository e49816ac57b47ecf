/*
 * Checks the default values of a TConnection record and that Assign copies its fields without
 * tying the two records together.
 */
#include "foundation/base/connection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

TEST(Connection, NewRecordIsEmptyWithZeroWeights) {
  const TConnection connection;
  EXPECT_TRUE(connection.Name.empty());
  EXPECT_TRUE(connection.MaskText.empty());
  EXPECT_EQ(connection.Number, 0);
  // Goes through all the weights, so one left uninitialised would show up.
  EXPECT_TRUE(std::all_of(connection.HourWeights.begin(), connection.HourWeights.end(),
                          [](std::int32_t weight) { return weight == 0; }));
  EXPECT_FALSE(connection.Tried);
  EXPECT_EQ(connection.ListIndex, 0);
}

TEST(Connection, AssignMakesAnIndependentCopyOfAllFields) {
  TConnection original;
  // Each value set here differs from its default, so a field that Assign left out would show in
  // the copy.
  original.Name = "Server Nord";
  original.Number = 7;
  original.MaskText = "tv%d.idx";
  original.HourWeights[23] = 5;
  original.Tried = true;
  original.ListIndex = 3;

  TConnection copy;
  copy.Assign(original);
  EXPECT_EQ(copy.Name, "Server Nord");
  EXPECT_EQ(copy.Number, 7);
  EXPECT_EQ(copy.MaskText, "tv%d.idx");
  EXPECT_EQ(copy.HourWeights, original.HourWeights);
  EXPECT_TRUE(copy.Tried);
  EXPECT_EQ(copy.ListIndex, 3);

  // Changes one weight that was copied as 5 and one that was still 0; if the records shared their
  // storage, the original would change with them.
  copy.HourWeights[23] = 9;
  copy.HourWeights[0] = 1;
  EXPECT_EQ(original.HourWeights[23], 5);
  EXPECT_EQ(original.HourWeights[0], 0);
}

}  // namespace
}  // namespace qv
