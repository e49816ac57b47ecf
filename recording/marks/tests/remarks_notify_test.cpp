/*
 * Checks when the store tells its window and the planner about changes, on a fake clock moved in
 * 10 ms steps. A change sets a bit in its list's mask and a delay; once that has passed, the next
 * timer tick posts a single message with the bits gathered so far. The fixture ticks every 200 ms,
 * so the expected times are multiples of 200. The alarm state goes another way and is posted
 * without a tick.
 */
#include <gmock/gmock.h>

#include "platform/core/program_messages.h"
#include "recording/marks/tests/remarks_fixture.h"

namespace qv {
namespace {

using test::MakeFavorite;
using test::MakeReminder;
using test::TPosted;
using testing::ElementsAre;

class RemarksNotifyTest : public test::RemarksTest {};

TEST_F(RemarksNotifyTest, ABurstGivesOneMessageAtLeast100msAfterItsLastChange) {
  // The last change falls at 450 ms. At the ticks at 200 and 400 the newest change is only 50 ms
  // old, so nothing goes out; at 600 it is 150 ms old and the message is sent.
  std::int64_t last = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(remarks.AddReminder(nullptr, MakeReminder(1, 45000 + i, "Nachrichten").release()));
    last = Elapsed();
    Advance(50);
  }
  Advance(400);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].msg, WM_QV_REMINDERSCHANGED);
  EXPECT_EQ(posted[0].mask, 2u);
  EXPECT_GE(posted[0].at, last + 100);
  EXPECT_LT(posted[0].at, last + 100 + TRemarks::TimerIntervalMs);
}

TEST_F(RemarksNotifyTest, AStreamOfChangesIsToldOnTheFirstTickAfterThreeSeconds) {
  // With a change every 50 ms the quiet time is not reached, so the three-second limit sends the
  // message. The wait then starts afresh, hence no second message by 4000.
  while (Elapsed() < 4000) {
    remarks.ReminderChanged();
    Advance(50);
  }
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].msg, WM_QV_REMINDERSCHANGED);
  EXPECT_EQ(posted[0].mask, 8u);
  EXPECT_EQ(posted[0].at, 3000);
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(RemarksNotifyTest, ALockedStoreHoldsItsMessagesUntilUnlocked) {
  // Locks are counted, so one Unlock of two releases nothing, and the 4000 ms show that the lock
  // also outweighs the three-second limit. The last Unlock comes at 5000; the tick at 5200
  // delivers.
  remarks.Lock();
  remarks.Lock();
  remarks.AddFavorite(MakeFavorite("Tatort").release());
  Advance(4000);
  remarks.Unlock();
  Advance(1000);
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(remarks.IsLocked());
  remarks.Unlock();
  Advance(200);
  EXPECT_THAT(posted, ElementsAre(TPosted{WM_QV_FAVORITESCHANGED, 2, Elapsed()}));
}

TEST_F(RemarksNotifyTest, MasksOfEachListAndTheOperationsDelay) {
  TRec rec;
  test::FillRecord(rec, 5, 45000.5, "Film", 1);
  remarks.AddRecord(rec, 1, false, 0);
  Advance(200);
  EXPECT_TRUE(posted.empty());  // a recording waits 300 ms
  Advance(200);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].msg, WM_QV_RECORDINGSCHANGED);
  EXPECT_EQ(posted[0].mask, 2u);
  posted.clear();

  TFav* fav = MakeFavorite("Tatort").release();
  remarks.AddFavorite(fav);
  remarks.FavoriteChanged();
  remarks.RecordingChanged();
  remarks.RemoveRecord(&rec);
  remarks.DeleteFavorite(fav, true, 0, true);
  // The last change sets the delay: the favourite's deletion waits 100 ms, not 300.
  Advance(200);
  EXPECT_THAT(posted, ElementsAre(TPosted{WM_QV_FAVORITESCHANGED, 2 | 4 | 8 | 16, 600},
                                  TPosted{WM_QV_RECORDINGSCHANGED, 4 | 8, 600}));
}

TEST_F(RemarksNotifyTest, ThePlannerHearsOnlyOfTheChangesOfPublicOperations) {
  std::vector<std::uint16_t> heard;
  remarks.OnChanged = [&](std::uint16_t changes) { heard.push_back(changes); };
  remarks.MarkChangedLocal(TRemarks::cbReminderAdded, 0);
  remarks.MarkChanged(TRemarks::cbReminderAdded, 0);  // no public operation runs: local too
  remarks.MarkChanged(16, 0);                         // ignored
  Advance(200);
  EXPECT_TRUE(heard.empty());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].mask, 2u);

  // Both changes wait for the same tick, yet the planner is told the favourite's bit alone.
  remarks.AddReminderLocal(nullptr, MakeReminder(1, 45000, "A").release());
  remarks.AddFavorite(MakeFavorite("B").release());
  Advance(200);
  EXPECT_THAT(heard, ElementsAre(1u << TRemarks::cbFavoriteAdded));
}

TEST_F(RemarksNotifyTest, TenSecondsAfterTheLastChangeTheStoreSavesItself) {
  remarks.AddFavorite(MakeFavorite("Tatort").release());
  Advance(9800);
  EXPECT_FALSE(std::filesystem::exists(DatFile()));
  Advance(400);
  EXPECT_TRUE(std::filesystem::exists(DatFile()));
  TRemarks loaded;
  ASSERT_TRUE(loaded.LoadFromFile(DatFile()));
  EXPECT_EQ(loaded.Favorites.GetCount(), 1);
}

TEST_F(RemarksNotifyTest, AlarmStateIsPostedAtOnce) {
  remarks.SetAlarmEnabled(true);
  ProcessMessages();
  EXPECT_TRUE(posted.empty());
  remarks.SetAlarmEnabled(false);
  ProcessMessages();
  EXPECT_THAT(posted, ElementsAre(TPosted{WM_QV_ALARMSTATE, 0, 0}));
  EXPECT_FALSE(remarks.AlarmEnabled());
  EXPECT_TRUE(remarks.IsChanged());
}

}  // namespace
}  // namespace qv
