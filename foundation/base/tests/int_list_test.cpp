/*
 * Exercises a growable list of ints: its growth steps and size limits, lookup, sorting, set
 * operations and reading from text. ListOf and ValuesOf carry contents in and out through Add and
 * Get, so most tests compare whole lists. The failure tests also check that a refused operation
 * leaves the earlier contents in place.
 */
#include "foundation/base/int_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qv {
namespace {

TIntList ListOf(const std::vector<int>& values) {
  TIntList list;
  for (int value : values) list.Add(value);
  return list;
}

std::vector<int> ValuesOf(const TIntList& list) {
  std::vector<int> values;
  for (int i = 0; i < list.GetCount(); ++i) values.push_back(list.Get(i));
  return values;
}

TEST(IntList, CapacityGrowsInTheThreeSteps) {
  // Capacities up to 8 grow by 4, and 12 and 60 grow by 16. From 64 a quarter is added: 64 gives
  // 80 and 76 gives 95.
  const std::vector<std::pair<int, int>> steps = {{0, 4}, {4, 8}, {8, 12}, {12, 28}, {60, 76}, {64, 80}, {76, 95}};
  for (const auto& [before, after] : steps) EXPECT_EQ(GrownIntListCapacity(before), after) << before;

  TIntList list;
  // The ninth value no longer fits into 8 places, so the capacity has gone from 0 through 4 and 8
  // to 12.
  for (int i = 0; i < 9; ++i) list.Add(i);
  EXPECT_EQ(list.GetCapacity(), 12);
}

TEST(IntList, SizeLimitsRaiseOverflowAndKeepTheList) {
  TIntList list = ListOf({1, 2, 3});
  const auto expectOverflow = [&list](auto operation) {
    try {
      operation();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Integerlist overflow");
    }
    EXPECT_THAT(ValuesOf(list), testing::ElementsAre(1, 2, 3));
  };
  expectOverflow([&list] { list.SetCapacity(MaxIntListSize); });
  // A capacity of 2 is refused because three values are stored; the limit MaxIntListSize is itself
  // already too large.
  expectOverflow([&list] { list.SetCapacity(2); });
  expectOverflow([&list] { list.SetCount(-1); });
  expectOverflow([&list] { list.SetCount(MaxIntListSize); });
}

TEST(IntList, ReadsAndDeletesOutsideTheListAreHarmless) {
  TIntList list = ListOf({4, 8, 8});
  EXPECT_EQ(list.Get(-1), 0);
  EXPECT_EQ(list.Get(3), 0);
  list.Delete(3);
  list.Delete(-1);
  EXPECT_EQ(list.IndexOf(8), 1);
  EXPECT_EQ(list.IndexOf(5), -1);
  // AddNew returns -1 for a value already present, otherwise the index of the new entry.
  EXPECT_EQ(list.AddNew(4), -1);
  EXPECT_EQ(list.AddNew(5), 3);
  list.Delete(0);
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(8, 8, 5));
}

TEST(IntList, GrowingTheCountAddsZeros) {
  TIntList list = ListOf({7, 8, 9});
  // Shrinking drops 8 and 9; growing again must show zeros, not what the storage held before.
  list.SetCount(1);
  list.SetCount(3);
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(7, 0, 0));
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(IntList, SortsAndSearchesSorted) {
  TIntList list = ListOf({5, -2, 9, 5, 0, 3, -7});
  list.Sort();
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(-7, -2, 0, 3, 5, 5, 9));
  EXPECT_EQ(list.FindSorted(-7), 0);
  EXPECT_EQ(list.FindSorted(9), 6);
  // The value 5 stands at indexes 4 and 5, so the test accepts either hit.
  EXPECT_EQ(list.Get(list.FindSorted(5)), 5);
  EXPECT_EQ(list.FindSorted(4), -1);
  EXPECT_EQ(TIntList().FindSorted(1), -1);
}

TEST(IntList, SetOperations) {
  struct Case {
    int op;
    std::vector<int> result;
  };
  // 6 and -1 name no operation and leave the first operand as it was.
  const std::vector<Case> cases = {
      {iloCopy, {2, 3, 4}},       {iloAnd, {2, 3}}, {iloOr, {1, 2, 3, 4}}, {iloXor, {1, 4}},
      {iloSourceUnique, {1}},     {iloDestinationUnique, {4}}, {6, {1, 2, 3}}, {-1, {1, 2, 3}},
  };
  const TIntList source = ListOf({2, 3, 4});
  for (const auto& c : cases) {
    TIntList list = ListOf({1, 2, 3});
    list.Assign(source, c.op);
    EXPECT_EQ(ValuesOf(list), c.result) << "op " << c.op;

    // With a second list the result is built from a copy of the first.
    TIntList other = ListOf({99});
    other.Assign(ListOf({1, 2, 3}), c.op, &source);
    EXPECT_EQ(ValuesOf(other), c.result) << "op " << c.op << " with ListB";
  }
}

TEST(IntList, DestinationUniqueWalksTheSourceBackwards) {
  TIntList list = ListOf({2});
  // The source is read as 4, 3, 2, 1, and 2 is skipped because the list holds it.
  list.Assign(ListOf({1, 2, 3, 4}), iloDestinationUnique);
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(4, 3, 1));
}

TEST(IntList, AssignFromItselfKeepsTheOperands) {
  TIntList list = ListOf({1, 2, 3});
  list.Assign(list, iloCopy);
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(1, 2, 3));
  const TIntList source = ListOf({3, 5});
  // The target is also the second operand. Its values must survive until they are combined: {3, 5}
  // loses the shared 3, then 1 and 2 follow.
  list.Assign(source, iloXor, &list);
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(5, 1, 2));
}

TEST(IntList, SetTextReadsOneIntegerPerLine) {
  TIntList list = ListOf({42});
  // Line feed, carriage return and the pair of both end a line. Empty lines are skipped, a leading
  // blank or plus is accepted, and $ marks hexadecimal, so $10 gives 16.
  list.SetText("3\n\n-1\r\n +7\r$10");
  EXPECT_THAT(ValuesOf(list), testing::ElementsAre(3, -1, 7, 16));

  // In the first two texts a good line comes before the bad one, which shows that nothing is taken
  // over until the whole text has been read.
  for (const char* bad : {"1\nx", "1\n2 ", "2147483648", "+-1", "-"}) {
    try {
      list.SetText(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), testing::EndsWith("is not a valid integer value"));
    }
    EXPECT_THAT(ValuesOf(list), testing::ElementsAre(3, -1, 7, 16));
  }
}

}  // namespace
}  // namespace qv
