// The planning pass: reminders and recordings planned from favourites, the time window, and
// the marks that go when their broadcast left the data.
#include <gmock/gmock.h>

#include <algorithm>

#include "recording/marks/mark_locks.h"
#include "recording/planner/tests/planner_fixture.h"

namespace qv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(PlannerTest, TimeWindowTakesItsEndsAndRunsOverMidnight) {
  struct TCase {
    TDateTime from, to, start;
    bool planned;
  };
  const TCase cases[] = {
      {20 * Hour, 22 * Hour, 22 * Hour, true},   {20 * Hour, 22 * Hour, 22 * Hour + Minute, false},
      {20 * Hour, 22 * Hour, 20 * Hour, true},   {20 * Hour, 22 * Hour, 20 * Hour - Minute, false},
      {23 * Hour, 1 * Hour, 23.5 * Hour, true},  {23 * Hour, 1 * Hour, 0.5 * Hour, true},
      {23 * Hour, 1 * Hour, 12 * Hour, false},
  };
  const TDateTime day = Today() + 2;
  int n = 0;
  for (const TCase& c : cases) {
    const std::string title = "Film " + std::to_string(n++);
    TFav& fav = Favorite(title);
    fav.UseTimeWindow = 1;
    fav.WindowFrom = c.from;
    fav.WindowTo = c.to;
    Broadcast(7, day + c.start, title);
  }
  PlanDay(day);
  n = 0;
  for (const TCase& c : cases) {
    const std::string title = "Film " + std::to_string(n++);
    TTVDat probe;
    probe.ChannelId = 7;
    probe.Start = day + c.start;
    probe.Title = title;
    EXPECT_EQ(remarks.FindReminderOfCast(probe) != nullptr, c.planned) << title;
  }
}

TEST_F(PlannerTest, PlannedReminderCopiesTheBroadcastAndJoinsItsFavourite) {
  scanner.SetRemindLeadTime(10 * Minute);
  TFav& fav = Favorite("Tatort");
  const TTVDat& cast = Broadcast(3, Today() + 1 + 20.25 * Hour, "Tatort");
  Broadcast(3, Today() + 1 + 21 * Hour, "Nachrichten");
  PlanDay(Today() + 1);
  ASSERT_EQ(remarks.Reminders.GetCount(), 1);
  const TRem& rem = *remarks.Reminders.GetItem(0);
  EXPECT_EQ(rem.Cast->Title, "Tatort");
  EXPECT_DOUBLE_EQ(rem.DueTime, cast.Start - 10 * Minute);
  EXPECT_EQ(rem.FirstAlertGiven, 0);
  EXPECT_EQ(rem.StartAlertGiven, 1);  // no second alert without RemindAgain
  ASSERT_EQ(fav.Reminders.size(), 1u);
  EXPECT_EQ(fav.MatchedCasts.IndexOf(cast.CastId) >= 0, true);
  EXPECT_TRUE(fav.IsDayScanned(Today() + 1));

  // A scanned day is planned once: a second pass adds nothing even for a new match.
  Broadcast(3, Today() + 1 + 23 * Hour, "Tatort");
  PlanDay(Today() + 1);
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
}

TEST_F(PlannerTest, RecordingTakesTheMarginsAndTheDefaultRecorder) {
  struct TCase {
    std::int32_t leadIn, runOut;
    TDateTime start, stop;  // relative to the broadcast's start; it runs 30 minutes
  };
  const TCase cases[] = {
      {-2, 5, -2 * Minute, 35 * Minute},
      {40, 0, 0, 30 * Minute},          // a start past the end falls back to the broadcast's
      {40, -40, 0, 30 * Minute},        // and then the end as well
  };
  std::vector<std::unique_ptr<TRec>> added;
  remarks.OnRecordAdded = [&added](TRec& Rec, std::int32_t, bool, std::int32_t) {
    added.push_back(std::make_unique<TRec>());
    added.back()->Assign(Rec);
  };
  int n = 0;
  for (const TCase& c : cases) {
    remarks.Clear();
    added.clear();
    scanner.SetRecordMargins(c.leadIn, c.runOut);
    scanner.SetDefaultRecorderID(4);
    const std::string title = "Doku " + std::to_string(n++);
    TFav& fav = Favorite(title);
    fav.Record = 1;
    fav.Remind = 0;
    const TTVDat& cast = Broadcast(9, Today() + 3 + n * Hour, title);
    PlanDay(Today() + 3);
    ASSERT_EQ(added.size(), 1u) << title;
    EXPECT_NEAR(added[0]->Start, cast.Start + c.start, 1e-9) << title;
    EXPECT_NEAR(added[0]->Stop, cast.Start + c.stop, 1e-9) << title;
    EXPECT_EQ(added[0]->RecorderId, 4);
    EXPECT_EQ(remarks.Reminders.GetCount(), 0);
    ASSERT_EQ(fav.Recordings.size(), 1u);
    EXPECT_GT(fav.LastPlanned, 0);
  }
}

TEST_F(PlannerTest, NoRecordingWithoutADefaultRecorderAndNoneForPastBroadcasts) {
  int added = 0;
  remarks.OnRecordAdded = [&added](TRec&, std::int32_t, bool, std::int32_t) { ++added; };
  scanner.SetDefaultRecorderID(-1);
  TFav& fav = Favorite("Sport");
  fav.Record = 1;
  Broadcast(2, UserClockNow() + Hour, "Sport");
  Broadcast(2, UserClockNow() - Hour, "Sport");
  PlanDay(Today());
  EXPECT_EQ(added, 0);
  // The past one matches but gets no reminder.
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
  EXPECT_EQ(fav.MatchedCasts.GetCount(), 2);
}

TEST_F(PlannerTest, MarksOfVanishedBroadcastsGoOnlyWhereTheDataProvesThemGone) {
  // Channel 1 keeps three broadcasts of its day; channel 2 has two; channel 3 none at all.
  const TDateTime farDay = Today() + 4, nearDay = Today() + 1;
  for (TDateTime day : {farDay, nearDay}) {
    for (int i = 0; i < 3; ++i) Broadcast(1, day + (10 + i) * Hour, "Anderes");
    for (int i = 0; i < 2; ++i) Broadcast(2, day + (10 + i) * Hour, "Anderes");
  }
  struct TCase {
    std::int32_t channel;
    TDateTime day;
    std::uint8_t fromRecorderItem;
    bool reminderGoes, recordingGoes;
  };
  const TCase cases[] = {
      {1, farDay, 0, true, true},     // proven gone
      {1, nearDay, 0, true, false},   // a recording two days ahead or less stays
      {1, farDay, 1, true, false},    // a recorder's own item stays
      {2, farDay, 0, false, false},   // too little data for the channel's day
      {3, farDay, 0, false, false},   // no data at all for the channel's day
  };
  std::vector<std::string> deleted;
  remarks.OnDeleteRecord = [&deleted](TRec& Rec, std::int32_t, bool) { deleted.push_back(Rec.Name); };
  int n = 0;
  for (const TCase& c : cases) {
    const std::string title = "Weg " + std::to_string(n++);
    remarks.AddReminder(nullptr, MakeReminder(c.channel, c.day + 20 * Hour + n * Minute, title).release());
    TRec rec;
    FillRecord(rec, c.channel, c.day + 20 * Hour + n * Minute, title, 1);
    rec.FromRecorderItem = c.fromRecorderItem;
    remarks.AddRecord(rec, -1, false, 0);
  }
  PlanDay(farDay);
  PlanDay(nearDay);
  n = 0;
  for (const TCase& c : cases) {
    const std::string title = "Weg " + std::to_string(n++);
    TTVDat probe;
    probe.ChannelId = c.channel;
    probe.Start = c.day + 20 * Hour + n * Minute;
    probe.Title = title;
    EXPECT_EQ(remarks.FindReminderOfCast(probe) == nullptr, c.reminderGoes) << title;
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), title), c.recordingGoes ? 1 : 0) << title;
  }
}

// The pass reads only the scanned day's broadcasts, and none at all of a day it has nothing to
// do on: no favourite left to scan it, no mark starting on it.
TEST_F(PlannerTest, OnlyADayWithWorkIsCopiedAndOnlyItsOwnBroadcasts) {
  const TDateTime day = Today() + 2;
  Broadcast(1, day - 1 + 23.5 * Hour, "Spätfilm");  // runs into the day
  Broadcast(1, day + 20 * Hour, "Tatort");
  Broadcast(2, day + 21 * Hour, "Nachrichten");
  Broadcast(1, day + 1 + 0.5 * Hour, "Nachtkino");
  const TScannerThread& thread = scanner.Thread();
  const auto copied = [&thread] {
    std::vector<std::string> titles;
    for (const TTVDat* cast : thread.DayData().Records) titles.push_back(cast->Title);
    std::sort(titles.begin(), titles.end());
    return titles;
  };
  PlanDay(day);
  EXPECT_THAT(copied(), IsEmpty());

  TFav& fav = Favorite("Tatort");
  PlanDay(day);
  EXPECT_THAT(copied(), ElementsAre("Nachrichten", "Tatort"));
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
  EXPECT_TRUE(fav.IsDayScanned(day));
  // Scanned, but its reminder starts on the day: the stale check still reads it.
  PlanDay(day);
  EXPECT_THAT(copied(), ElementsAre("Nachrichten", "Tatort"));
  ASSERT_TRUE(remarks.DeleteReminder(remarks.Reminders.GetItem(0)));
  TRec rec;
  FillRecord(rec, 2, day + 21 * Hour, "Nachrichten", 1);
  remarks.AddRecord(rec, -1, false, 0);
  fav.AddScannedDay(day);
  PlanDay(day);
  EXPECT_THAT(copied(), ElementsAre("Nachrichten", "Tatort"));
  remarks.Clear();
  PlanDay(day);
  EXPECT_THAT(copied(), IsEmpty());
}

TEST_F(PlannerTest, OwnChangesStartNoRescanButTheStoresPublicOnesDo) {
  remarks.OnChanged = [this](std::uint16_t ChangeSet) { scanner.RemarksChanged(ChangeSet); };
  Favorite("Krimi");
  Advance(400);
  ASSERT_TRUE(scanner.Thread().RescanRequested);
  scanner.Thread().RescanRequested = false;

  Broadcast(5, Today() + 1 + 20 * Hour, "Krimi");
  PlanDay(Today() + 1);
  ASSERT_EQ(remarks.Reminders.GetCount(), 1);
  Advance(4000);
  EXPECT_FALSE(scanner.Thread().RescanRequested);

  ASSERT_TRUE(remarks.DeleteReminder(remarks.Reminders.GetItem(0)));
  Advance(400);
  EXPECT_TRUE(scanner.Thread().RescanRequested);
}

TEST_F(PlannerTest, ChangedDayFilesAreScannedAgain) {
  TFav& fav = Favorite("Show");
  Broadcast(5, Today() + 1 + 20 * Hour, "Show");
  Broadcast(5, Today() + 2 + 20 * Hour, "Show");
  PlanDay(Today() + 1);
  PlanDay(Today() + 2);
  ASSERT_TRUE(fav.IsDayScanned(Today() + 1));
  TIntList changed;
  changed.Add(static_cast<std::int32_t>(Today() + 1));
  scanner.DataSourceChanged(changed);
  EXPECT_FALSE(fav.IsDayScanned(Today() + 1));
  EXPECT_TRUE(fav.IsDayScanned(Today() + 2));
  EXPECT_TRUE(scanner.Thread().RescanRequested);
  EXPECT_FALSE(scanner.Thread().PauseRequest);
}

TEST_F(PlannerTest, APublicOperationMakesThePassGiveWayAndPlanTheDayAgain) {
  TFav& fav = Favorite("Serie");
  Broadcast(5, Today() + 1 + 20 * Hour, "Serie");
  scanner.Thread().PauseRequest = true;
  PlanDay(Today() + 1);
  EXPECT_FALSE(scanner.Thread().PassComplete);
  EXPECT_FALSE(fav.IsDayScanned(Today() + 1));
  EXPECT_EQ(remarks.Reminders.GetCount(), 0);
  scanner.Thread().PauseRequest = false;
  PlanDay(Today() + 1);
  EXPECT_TRUE(scanner.Thread().PassComplete);
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
}

// A day whose pass gave way is planned on later, and the days planned meanwhile from their own
// broadcasts.
TEST_F(PlannerTest, ADayPlannedAfterAnotherGaveWayIsPlannedFromItsOwnBroadcasts) {
  TFav& fav = Favorite("Serie");
  const TDateTime first = Today() + 1, second = Today() + 2;
  Broadcast(5, first + 20 * Hour, "Serie");
  Broadcast(6, second + 21 * Hour, "Serie");
  scanner.Thread().PauseRequest = true;
  PlanDay(first);
  ASSERT_FALSE(scanner.Thread().PassComplete);
  scanner.Thread().PauseRequest = false;
  PlanDay(second);
  ASSERT_EQ(remarks.Reminders.GetCount(), 1);
  EXPECT_EQ(remarks.Reminders.GetItem(0)->Cast->ChannelId, 6);
  PlanDay(first);
  EXPECT_EQ(remarks.Reminders.GetCount(), 2);
  EXPECT_TRUE(fav.IsDayScanned(first));
  EXPECT_TRUE(fav.IsDayScanned(second));
}

}  // namespace
}  // namespace qv::test
