/*
 * Checks that the channel number, day and part letter of a day-file name are each read on their
 * own, so a damaged field gives its fallback while the others still come through, for both name
 * forms.
 */
#include "foundation/listings/vd_file_names.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct TVdCase {
  const char* name;
  int number;
  double day;
  // Counts letters from 0, in either case: a is 0, C is 2; -1 stands for no letter.
  int part;
};

TEST(VdFileNames, DayFileNamesTakenApart) {
  const TVdCase cases[] = {
      {"vd04246370a.dat", 42, 46370, 0},
      {"/data/TVData/vd04246370b.dat", 42, 46370, 1},
      {"VD00746371C.DAT", 7, 46371, 2},
      {"vd0x246370a.dat", 0, 46370, 0},  // a channel that is no number
      {"vd042463 0a.dat", 42, 0, 0},     // a day that is no number
      {"vd04246370", 42, 46370, -1},     // no letter
      {"vd04246370..dat", 42, 46370, -1},
      {"", 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetVdFileNumber(c.name), c.number);
    EXPECT_EQ(GetVdFileDate(c.name), c.day);
    EXPECT_EQ(GetVdFilePart(c.name), c.part);
  }
}

TEST(VdFileNames, SevenDayFileNamesTakenApart) {
  // This form gives the channel five digits instead of three: in ng0004246368b, 00042 is the
  // channel and 46368 the day.
  const TVdCase cases[] = {
      {"ng0004246368b.dat", 42, 46368, 1},
      {"/x/ng9999946368A.dat", 99999, 46368, 0},
      {"ng00042-6368b.dat", 42, 0, 1},
      {"ng000424636", 42, 0, -1},
      {"", 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetNgFileNumber(c.name), c.number);
    EXPECT_EQ(GetNgFileDate(c.name), c.day);
    EXPECT_EQ(GetNgFilePart(c.name), c.part);
  }
}

// Each expected string is also the first row of a table above, which ties making names to reading
// them.
TEST(VdFileNames, MadeNamesReadBack) {
  EXPECT_EQ(MakeVdFileName(42, 46370, 0), "vd04246370a.dat");
  EXPECT_EQ(MakeNgFileName(42, 46368, 1), "ng0004246368b.dat");
}

}  // namespace
}  // namespace qv
