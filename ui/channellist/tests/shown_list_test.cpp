// The shown list is filled in one sort; it must be the list that adding the rows one at a time
// leaves, objects and all, whatever the order of the rows and with twin IDs.
#include "ui/channellist/shown_list.h"

#include "ui/channellist/channel_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <utility>

namespace qv {
namespace {

std::vector<std::pair<std::int32_t, void*>> Items(const TIntObjList& list) {
  std::vector<std::pair<std::int32_t, void*>> items;
  for (int i = 0; i < list.GetCount(); ++i) items.emplace_back(list.GetKey(i), list.GetObject(i));
  return items;
}

TEST(ShownListTest, EqualsAddingTheRowsOneAtATime) {
  std::vector<std::int32_t> shuffled(500);
  for (std::size_t i = 0; i < shuffled.size(); ++i) shuffled[i] = static_cast<std::int32_t>(i * 7 + 3);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  std::vector<std::int32_t> twins = shuffled;
  for (std::size_t i = 0; i < twins.size(); i += 9) twins[i] = twins[(i * 31) % twins.size()];
  const std::vector<std::int32_t> descending = {9, 8, 7, 5, 3, 2, -1, -40};
  const struct {
    const char* name;
    std::vector<std::int32_t> ids;
  } cases[] = {
      {"none", {}},
      {"one", {42}},
      {"ascending", {1, 2, 3, 10, 20}},
      {"descending", descending},
      {"shuffled", shuffled},
      {"all the same", {4, 4, 4, 4, 4, 4}},
      {"twins among others", {6, 1, 6, 9, 1, 6, 0, 9, 3}},
      {"shuffled with twins", twins},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::deque<TChannel> channels(c.ids.size());
    std::vector<TChannelRow> rows(c.ids.size());
    TIntObjList expected;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      channels[i].ID = c.ids[i];
      rows[i].Channel = &channels[i];
      expected.AddObject(c.ids[i], &channels[i]);
    }
    TIntObjList shown;
    shown.AddObject(77, nullptr);  // what a former fill left
    FillShownList(shown, rows);
    EXPECT_TRUE(shown.GetSorted());
    EXPECT_EQ(Items(shown), Items(expected));
  }
}

}  // namespace
}  // namespace qv
