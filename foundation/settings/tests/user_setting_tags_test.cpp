/*
 * Checks the table behind UserSettingTags against a second list kept by hand. The first test walks
 * that list, looks up each tag and compares type and default; the second makes sure that tags
 * without a setting stay out. Both sides are meant to be changed together, so an accidental edit
 * of a tag, type or default shows up here.
 */
#include "foundation/settings/user_setting_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace qv {
namespace {

// The item types of the settings file, in the order of TUserSettingField's alternatives.
enum TKind { Lines, Text, Int32, Flag, Byte, DateTime, NumberLines };

// One expected row. Only the column that fits the kind is compared; for lists neither is, since
// their default must be empty.
struct TStoredSetting {
  int tag;
  TKind kind;
  // A double holds any 32-bit integer exactly, so one column serves numbers, flags (0 or 1), bytes
  // and date-times.
  double number;     // the default of a number, flag or date-time
  const char* text;  // the default of a text
};

// Every stored setting with its item type and default, as the settings file's description
// lists them (tag 26, the usage time, defaults to 0).
const TStoredSetting StoredSettings[] = {
      {1, Lines, 0, ""},
      {2, Lines, 0, ""},
      {3, Text, 0, ""},
      {4, Int32, 0, ""},
      {5, Int32, -1, ""},
      {6, Byte, 20, ""},
      {7, Text, 0, ""},
      {8, Flag, 0, ""},
      {10, Int32, 3, ""},
      {11, Byte, 0, ""},
      {12, Flag, 1, ""},
      {14, Int32, 7, ""},
      {15, Flag, 0, ""},
      {16, Flag, 0, ""},
      {17, Flag, 0, ""},
      {18, Flag, 0, ""},
      {19, Flag, 1, ""},
      {20, Flag, 0, ""},
      {21, Flag, 1, ""},
      {22, Int32, 0, ""},
      {23, Int32, 0, ""},
      {25, DateTime, 0, ""},
      {26, DateTime, 0, ""},
      {27, DateTime, 0, ""},
      {28, Int32, 0, ""},
      {29, Int32, 0, ""},
      {30, Flag, 1, ""},
      {31, Flag, 0, ""},
      {32, DateTime, 0, ""},
      {33, DateTime, 0.9999, ""},
      {34, Flag, 0, ""},
      {35, Flag, 1, ""},
      {36, Flag, 0, ""},
      {37, Text, 0, ""},
      {38, Text, 0, ""},
      {39, Flag, 0, ""},
      {40, Text, 0, ""},
      {41, Text, 0, ""},
      {42, Flag, 1, ""},
      {43, Text, 0, "80"},
      {44, Flag, 0, ""},
      {45, Flag, 0, ""},
      {46, Flag, 0, ""},
      {47, Flag, 0, ""},
      {48, Flag, 0, ""},
      {49, Flag, 0, ""},
      {50, Byte, 0, ""},
      {51, Text, 0, ""},
      {52, Flag, 1, ""},
      {53, Int32, 110, ""},
      {54, Flag, 1, ""},
      {55, Int32, 1, ""},
      {57, Flag, 0, ""},
      {58, Flag, 1, ""},
      {60, Flag, 0, ""},
      {61, Text, 0, ""},
      {62, Int32, 0, ""},
      {63, Flag, 0, ""},
      {64, Flag, 0, ""},
      {65, Byte, 0, ""},
      {66, Flag, 0, ""},
      {67, Int32, 60, ""},
      {68, Flag, 1, ""},
      {69, Int32, 0, ""},
      {71, Flag, 1, ""},
      {73, Byte, 3, ""},
      {74, Flag, 1, ""},
      {75, Flag, 1, ""},
      {76, Int32, 9796458, ""},
      {77, Int32, 6400909, ""},
      {78, Text, 0, ""},
      {79, Int32, 0, ""},
      {80, Byte, 1, ""},
      {81, Flag, 1, ""},
      {83, DateTime, 0, ""},
      {89, Flag, 0, ""},
      {91, Flag, 1, ""},
      {92, Flag, 1, ""},
      {93, Flag, 0, ""},
      {94, Flag, 1, ""},
      {95, Flag, 1, ""},
      {96, Flag, 1, ""},
      {97, Flag, 0, ""},
      {99, Flag, 0, ""},
      {100, NumberLines, 0, ""},
      {101, Flag, 1, ""},
      {102, Flag, 1, ""},
      {103, Flag, 0, ""},
      {104, Flag, 1, ""},
      {105, Flag, 1, ""},
      {106, Int32, 0, ""},
      {107, Int32, 0, ""},
      {108, Int32, 0, ""},
      {109, Int32, 0, ""},
      {110, Byte, 0, ""},
      {111, Flag, 1, ""},
      {112, Flag, 0, ""},
      {113, DateTime, 0, ""},
      {114, Lines, 0, ""},
      {115, Flag, 1, ""},
      {116, Int32, 100, ""},
      {117, Flag, 0, ""},
      {119, Flag, 0, ""},
      {120, Flag, 1, ""},
      {121, Flag, 1, ""},
      {122, DateTime, 0, ""},
      {123, Int32, 0, ""},
      {124, Int32, 0, ""},
      {125, Byte, 0, ""},
      {126, Flag, 1, ""},
      {127, Int32, 270, ""},
      {128, Int32, 270, ""},
      {129, Byte, 1, ""},
};

// Goes from the list to the table, so it finds missing or altered settings but does not notice an
// extra one in the table.
TEST(UserSettingTags, EveryStoredSettingHasItsTagTypeAndDefault) {
  const std::vector<TUserSettingTag>& table = UserSettingTags();
  for (const TStoredSetting& want : StoredSettings) {
    SCOPED_TRACE(want.tag);
    // Searches by tag, so the order of the table does not matter here.
    const auto found = std::find_if(table.begin(), table.end(), [&](const TUserSettingTag& t) { return t.Tag == want.tag; });
    // Must stop the test, because found is dereferenced next.
    ASSERT_NE(found, table.end());
    // Compares the position of the variant's alternative with the enum value: Text is 1, so a text
    // must be the second alternative. Reordering either side alone breaks this for many rows.
    ASSERT_EQ(found->Setting.index(), static_cast<std::size_t>(want.kind));
    // The lambda is compiled once for each alternative. if constexpr drops the branches that do
    // not fit the type, which is needed because a list or a string has no conversion to double.
    std::visit(
        [&](const auto& setting) {
          using T = std::decay_t<decltype(setting.Default)>;
          if constexpr (std::is_same_v<T, TUser::TLines>) {
            EXPECT_TRUE(setting.Default.empty());
          } else if constexpr (std::is_same_v<T, TChannelNumberLines>) {
            EXPECT_TRUE(setting.Default.Lines().empty());
          } else if constexpr (std::is_same_v<T, std::string>) {
            EXPECT_EQ(setting.Default, want.text);
          } else {
            // A flag becomes 0 or 1 and a byte its number, so tag 6 compares 20.0 with 20. The
            // fraction 0.9999 is compared exactly too, so rounding it on one side would fail.
            EXPECT_EQ(static_cast<double>(setting.Default), want.number);
          }
        },
        found->Setting);
  }
}

// Guards the gaps in the numbering. The test of the written file carries the same list of tags, so
// giving one of them a setting means changing both.
TEST(UserSettingTags, TheUnwrittenTagsAreNotInTheTable) {
  for (const int tag : {0, 9, 13, 24, 56, 59, 70, 72, 82, 84, 85, 86, 87, 88, 90, 98, 118}) {
    EXPECT_TRUE(std::none_of(UserSettingTags().begin(), UserSettingTags().end(),
                             [tag](const TUserSettingTag& t) { return t.Tag == tag; }))
        << tag;
  }
}

}  // namespace
}  // namespace qv
