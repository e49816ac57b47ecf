/*
 * Checks that FormatNumbers fills the %d places from left to right: a place left without a value
 * stays as written, as in "3 von %d", and surplus values are dropped.
 */
#include "foundation/base/format_numbers.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FormatNumbers, EachPlaceTakesTheNextValueInOrder) {
  struct Case {
    const char* format;
    std::initializer_list<std::int64_t> values;
    const char* expected;
  };
  const Case cases[] = {
      {"%d durchsucht, %d gefunden", {1000, 12}, "1000 durchsucht, 12 gefunden"},
      {"%d von %d", {3}, "3 von %d"},
      {"ohne Zahl", {1, 2}, "ohne Zahl"},
      {"%d%d", {-1, 20}, "-120"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumbers(c.format, c.values), c.expected) << c.format;
}

}  // namespace
}  // namespace qv
