// The due check, the cleanup pass and the thread itself.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "recording/marks/mark_locks.h"
#include "recording/planner/tests/planner_fixture.h"

namespace qv::test {
namespace {

TEST_F(PlannerTest, ABroadcastTwoMinutesAheadGivesExactlyOneAlert) {
  // The due time lies three minutes in the past when the day is planned, so planning marks the
  // first alert as given and leaves only the one at the start.
  scanner.SetRemindLeadTime(5 * Minute);
  Favorite("Gleich");
  Broadcast(4, UserClockNow() + 2 * Minute, "Gleich");
  PlanDay(Today());
  ASSERT_EQ(remarks.Reminders.GetCount(), 1);
  EXPECT_EQ(remarks.Reminders.GetItem(0)->FirstAlertGiven, 1);
  EXPECT_EQ(remarks.Reminders.GetItem(0)->StartAlertGiven, 0);

  // Two minutes ahead is inside the three-minute window, so the check gives the start alert, and
  // nothing is left to wait for.
  DueCheck();
  ASSERT_EQ(scanner.GetDueList().size(), 1u);
  EXPECT_EQ(scanner.GetDueList()[0]->Cast->Title, "Gleich");
  EXPECT_EQ(dueMessages, 1);
  EXPECT_TRUE(remarks.Reminders.GetItem(0)->IsDone());
  EXPECT_EQ(scanner.GetNextReminderTime(), TRemindScanner::NoReminder);

  // With the list empty again, only the flags in the store keep the reminder from being handed
  // over twice.
  scanner.ClearDueList();
  Advance(11000);
  DueCheck();
  EXPECT_TRUE(scanner.GetDueList().empty());
  EXPECT_EQ(dueMessages, 1);
}

TEST_F(PlannerTest, AlarmsOffHandNothingOverButStillFindTheNextTime) {
  const TDateTime start = UserClockNow() + Minute;
  auto rem = MakeReminder(1, start, "Bald");
  // Read before release() gives the reminder away to the store.
  const TDateTime due = rem->DueTime;
  remarks.AddReminder(nullptr, rem.release());
  remarks.AddReminder(nullptr, MakeReminder(1, start + Hour, "Später").release());
  // The check stops before it sets a flag, so the earlier reminder's first alert stays open and
  // its due time is the next one reported.
  remarks.SetAlarmEnabled(false);
  DueCheck();
  EXPECT_TRUE(scanner.GetDueList().empty());
  EXPECT_EQ(dueMessages, 0);
  EXPECT_DOUBLE_EQ(scanner.GetNextReminderTime(), due);
}

TEST_F(PlannerTest, TenDueRemindersOnA768PixelScreenComeTwoAtATime) {
  scanner.SetMaxDueFromScreenHeight(768);
  for (int i = 0; i < 10; ++i)
    remarks.AddReminder(nullptr, MakeReminder(i + 1, UserClockNow() + 2 * Minute, "Alarm " + std::to_string(i)).release());
  // The thread is not started; the test runs its turns itself, so each step is predictable.
  TScannerThread& thread = scanner.Thread();
  thread.State = TScannerThread::stIdle;
  std::set<std::string> shown;
  const auto turn = [&] {
    thread.Turn();
    ProcessMessages();
    return scanner.GetDueList().size();
  };
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(turn(), 2u) << round;
    for (const TRem* rem : scanner.GetDueList()) shown.insert(rem->Cast->Title);
    // The pair still fills the limit of two, so this turn can add nothing.
    EXPECT_EQ(turn(), 2u) << "nothing new while the bar shows the pair";
    scanner.ClearDueList();
    EXPECT_EQ(turn(), 0u) << "the next pair waits ten seconds after the last check";
    // Half a second more than the ten the check waits. Five rounds move the clock by 52.5 seconds,
    // so the broadcasts stay ahead.
    Advance(10500);
  }
  // Ten different titles in five pairs prove that no reminder was skipped or shown twice.
  EXPECT_EQ(shown.size(), 10u);
  EXPECT_EQ(turn(), 0u);
  EXPECT_EQ(remarks.Reminders.GetCount(), 0) << "the cleanup took the done reminders";
}

TEST(MaxDueForScreenHeight, FollowsTheScreenClasses) {
  // The pairs sit on both sides of each limit: 600 still gives one, 601 gives two.
  const std::pair<int, int> cases[] = {{480, 1}, {600, 1}, {601, 2}, {768, 2}, {769, 3}, {864, 3}, {865, 5}, {1200, 5}};
  for (const auto& [height, due] : cases) EXPECT_EQ(MaxDueForScreenHeight(height), due) << height;
}

TEST_F(PlannerTest, CleanupTakesOldMatchesDoneRemindersAndExpiredRecordings) {
  TFav& fav = Favorite("Alt");
  // Builds an id as the cleanup reads it, with the day in the upper 32 bits.
  const auto idOn = [](TDateTime day) { return (static_cast<std::int64_t>(std::floor(day)) << 32) | 1; };
  // Matches are kept for 36 days, so the one 40 days old goes and the one 30 days old stays.
  fav.MatchedCasts.Add(idOn(Today() - 40));
  fav.MatchedCasts.Add(idOn(Today() - 30));
  auto done = MakeReminder(1, UserClockNow() + Hour, "Erledigt");
  // Both flags make it done, so it goes although its broadcast is still an hour ahead.
  done->FirstAlertGiven = done->StartAlertGiven = 1;
  remarks.AddReminder(nullptr, done.release());
  // Never alerted, but its start is four days back and the limit is three.
  remarks.AddReminder(nullptr, MakeReminder(1, UserClockNow() - 4, "Vorbei").release());
  remarks.AddReminder(nullptr, MakeReminder(1, UserClockNow() + 2 * Hour, "Offen").release());
  TRec old, kept;
  FillRecord(old, 1, UserClockNow() - 40, "Alte Aufnahme", 1);
  FillRecord(kept, 1, UserClockNow() - 10, "Junge Aufnahme", 1);
  remarks.AddRecord(old, -1, false, 0);
  remarks.AddRecord(kept, -1, false, 0);
  std::vector<std::string> deleted;
  remarks.OnDeleteRecord = [&deleted](TRec& Rec, std::int32_t, bool) { deleted.push_back(Rec.Name); };

  // The pass measures ages from the thread's Now, which has to be set by hand here.
  scanner.Thread().Now = UserClockNow();
  scanner.Thread().CleanupPass();
  EXPECT_EQ(fav.MatchedCasts.GetCount(), 1);
  ASSERT_EQ(remarks.Reminders.GetCount(), 1);
  EXPECT_EQ(remarks.Reminders.GetItem(0)->Cast->Title, "Offen");
  EXPECT_EQ(deleted, std::vector<std::string>{"Alte Aufnahme"});
}

TEST_F(PlannerTest, ADueReminderOnShowIsNotCleanedUp) {
  remarks.AddReminder(nullptr, MakeReminder(1, UserClockNow() + 2 * Minute, "Jetzt").release());
  // The check gives both alerts at once, so the reminder is done from here on and only its place
  // in the due list protects it from the cleanup.
  DueCheck();
  ASSERT_EQ(scanner.GetDueList().size(), 1u);
  scanner.Thread().CleanupPass();
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
  scanner.ClearDueList();
  scanner.Thread().CleanupPass();
  EXPECT_EQ(remarks.Reminders.GetCount(), 0);
}

// The thread itself, while the main thread works on the store as the windows do.
TEST_F(PlannerTest, TheThreadPlansWhileTheMainThreadUsesTheStoreAndPausesOnRequest) {
  // Twenty favourites with one broadcast on each of three days make the 60 reminders the thread
  // has to plan.
  for (int i = 0; i < 20; ++i) Favorite("Reihe " + std::to_string(i));
  for (int day = 0; day < 3; ++day)
    for (int i = 0; i < 20; ++i) Broadcast(i + 1, Today() + day + 1 + 20 * Hour, "Reihe " + std::to_string(i));
  scanner.Start();
  // Real time, unlike the clock that Advance moves. If the thread gets stuck, the loop ends and
  // the count below fails.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  TTVDat probe;
  probe.ChannelId = 99;
  int ownReminders = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // Held only for the count, so the thread can get at the store again before the next round.
      const TMarkLocks locks(mlAll);
      if (remarks.Reminders.GetCount() >= 60 + ownReminders) break;
    }
    // Each reminder added by hand starts a minute after the last, on a channel without broadcasts,
    // so it matches neither another one nor a planned one.
    probe.Start = UserClockNow() + 3 + ownReminders * Minute;
    remarks.FindReminderOfCast(probe);
    remarks.AddReminder(nullptr, MakeReminder(99, probe.Start, "Hand").release());
    ++ownReminders;
    Advance(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  {
    const TMarkLocks locks(mlAll);
    // The exact number shows that no reminder was lost or planned twice while both threads changed
    // the store.
    EXPECT_EQ(remarks.Reminders.GetCount(), 60 + ownReminders);
  }
  // Pause has to return with the thread already halted, as the checks follow without waiting.
  scanner.Pause();
  EXPECT_TRUE(scanner.Thread().PauseAck);
  EXPECT_TRUE(scanner.Thread().Suspended());
  scanner.Resume();
  EXPECT_FALSE(scanner.Thread().PauseRequest);
}

}  // namespace
}  // namespace qv::test
