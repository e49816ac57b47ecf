/*
 * Checks how the store and its recorders are brought to agree, and how results of single tasks
 * come back. The sync tests give a scripted recorder a list of items, request a sync and compare
 * the store and the recorder's calls afterwards; the primary recorder decides what the store
 * holds, while a follower is only supplied. The store tests plan or delete a recording, run the
 * task cycles and then the heartbeats that carry results, messages and failure dialogs to the main
 * thread.
 */
#include "recording/manager/tests/store_fixture.h"
#include "recording/recorders/recorder_errors.h"

namespace qv::test {
namespace {

// Times count in days, so a minute is 1/1440.
constexpr TDateTime Minute = 1.0 / 1440;

class SyncTest : public StoreTest {
protected:
  // The references are bound in the order they are declared, so recorder 100 is added and
  // activated before 101.
  SyncTest() : primary(Active(100, "Primary")), follower(Active(101, "Follower")) {
    Cycles(2);  // the initialisation pass
    recorders.Tick();
  }

  // RequestSync only asks for the pass; the cycles carry it out, along with the tasks that follow
  // from it.
  void Sync(TScriptedRecorder& Recorder) {
    recorders.RequestSync(Recorder.RecorderID);
    Cycles(4);
  }

  TScriptedRecorder& primary;
  TScriptedRecorder& follower;
  // Taken once, so that a test's broadcasts, items and recordings share exactly the same base
  // time.
  TDateTime tomorrow = Now() + 1;
};

TEST_F(SyncTest, ThePrimaryRecorderDeletesWhatItNoLongerHolds) {
  primary.DeleteMissingOnSync = true;
  // NextItems stays empty, so the recorder reports nothing and this settled recording counts as
  // deleted there.
  StoreInStep(100, tomorrow, "Verschwunden");
  Sync(primary);
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(primary.CountCalls("enumerate"), 1);
}

TEST_F(SyncTest, ARecordingPlannedWhileASyncWaitsIsKeptAndReachesThePrimaryRecorder) {
  primary.DeleteMissingOnSync = true;
  // The sync is requested before the recording is planned, but runs after it. The recorder's list
  // can't contain the recording yet, and its absence must not be taken for a deletion.
  recorders.RequestSync(primary.RecorderID);
  TRec rec;
  rec.RecorderId = primary.RecorderID;
  rec.Name = rec.Cast->Title = "Gerade geplant";
  rec.Start = rec.Cast->Start = tomorrow;
  rec.Stop = rec.Cast->Stop = tomorrow + 1.0 / 24;
  ASSERT_NE(remarks.AddRecord(rec, 0, false, 0), nullptr);
  Cycles(4);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Gerade geplant"});
  // The order counts too: the list is fetched first, and only then is the new recording sent.
  EXPECT_EQ(primary.Calls(), (std::vector<std::string>{"enumerate", "add:Gerade geplant"}));
}

TEST_F(SyncTest, AFollowerIsSentMissingFutureRecordingsAgainButNeverDeletes) {
  // The same switch that lets the primary delete is set on purpose, to show that it has no such
  // effect for a follower.
  follower.DeleteMissingOnSync = true;
  StoreInStep(101, tomorrow, "Nochmal");
  // This one lies a day back, so it is kept in the store but not sent again.
  StoreInStep(101, Now() - 1, "Vorbei");
  Sync(follower);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Nochmal", "Vorbei"}));
  EXPECT_EQ(follower.Calls(), (std::vector<std::string>{"enumerate", "add:Nochmal"}));
}

TEST_F(SyncTest, AFinishedItemNobodyPlannedIsDeletedOnTheRecorderAndNotTakenOver) {
  // The item ran for an hour and ended two minutes ago, and the store has no recording for it.
  primary.NextItems = {Item(Now() - 62 * Minute, Now() - 2 * Minute, "Gelaufen")};
  Sync(primary);
  EXPECT_EQ(primary.CountCalls("delete:Gelaufen"), 1);
  EXPECT_TRUE(Titles().empty());
}

TEST_F(SyncTest, AnUnknownItemIsTakenOverAndMirroredToTheFollowers) {
  follower.SyncToOther = true;
  Broadcast(tomorrow, tomorrow + 1.0 / 24, "Dokumentation");
  // The item starts two minutes before the broadcast and ends two minutes after it, as with
  // recording margins, and its title is only "dok". It must still find the broadcast, whose full
  // title the recording then takes.
  primary.NextItems = {Item(tomorrow - 2 * Minute, tomorrow + 62 * Minute, "dok")};
  primary.NextItems[0].ExtRecID3 = "box-17";
  Sync(primary);
  ASSERT_EQ(remarks.Recordings.GetCount(), 2);
  const TRec* own = nullptr;
  const TRec* mirror = nullptr;
  for (int i = 0; i < 2; ++i) {
    const TRec* rec = remarks.Recordings.GetItem(i);
    (rec->RecorderId == 100 ? own : mirror) = rec;
  }
  // Both being set proves that the two recordings belong to different recorders.
  ASSERT_TRUE(own && mirror);
  EXPECT_EQ(own->Name, "Dokumentation");
  EXPECT_EQ(own->FromSync, 1);
  EXPECT_EQ(own->ExtRecId3, "box-17");
  EXPECT_EQ(own->KeepDays, 14);
  EXPECT_EQ(mirror->SourceRecordId, own->Id);
  // The mirror goes to its recorder, the original stays in step with the primary.
  Cycles(4);
  EXPECT_EQ(follower.CountCalls("add:Dokumentation"), 1);
  // The item came from the primary, so sending it back would plan it there twice.
  EXPECT_EQ(primary.CountCalls("add:"), 0);
}

TEST_F(SyncTest, AnItemWithOnlyAPositionFindsItsChannel) {
  // Channel 11 sits at position 12. With ChID and Kanum zero below, the position is the only way
  // to the channel.
  const std::vector<std::string> positions{"11=12"};
  recorders.SetChannelPositions(&positions);
  TSIFI item = Item(tomorrow, tomorrow + 1.0 / 24, "Nur Platz");
  item.ChID = 0;
  item.Kanum = 0;
  item.ChannelPos = 12;
  recorders.SetStatusPrefix("Box");
  primary.NextItems = {item};
  Sync(primary);
  ASSERT_EQ(remarks.Recordings.GetCount(), 1);
  const TRec& rec = *remarks.Recordings.GetItem(0);
  EXPECT_EQ(rec.Cast->ChannelId, 11);
  // The programme is empty here, so no broadcast matches and the recording is built from the item
  // itself, with the status prefix before its title.
  EXPECT_EQ(rec.FromRecorderItem, 1);
  EXPECT_EQ(rec.Name, "Box: Nur Platz");
  EXPECT_EQ(rec.Cast->ShortDescription, "Box: Primary");
}

TEST_F(StoreTest, AStoredRecordingBecomesARecordingOnItsRecorderAndTheWindowsHear) {
  TScriptedRecorder& box = Active(100, "Box");
  Cycles(2);
  TRec rec;
  rec.RecorderId = 100;
  rec.Name = rec.Cast->Title = "Tatort";
  rec.Start = rec.Cast->Start = Now() + 1;
  rec.Stop = rec.Cast->Stop = rec.Start + 1.5 / 24;
  ASSERT_NE(remarks.AddRecord(rec, 0, false, 0), nullptr);
  // No cycle has run since the recording was added, so it still waits for its recorder.
  EXPECT_EQ(remarks.Recordings.GetItem(0)->TransferState, 1);
  Cycles(4);
  for (int beat = 0; beat < 5; ++beat) Heartbeat();
  EXPECT_EQ(box.Calls(), std::vector<std::string>{"add:Tatort"});
  const TRec& stored = *remarks.Recordings.GetItem(0);
  EXPECT_EQ(stored.TransferState, 0);
  EXPECT_EQ(stored.ExtRecId3, "ext-Tatort");
  EXPECT_EQ(remarks.Recordings.GetCount(), 1);
  ASSERT_FALSE(recordingMasks.empty());
  EXPECT_NE(recordingMasks.back() & 8, 0u);
  EXPECT_TRUE(dialogs.failures.empty());
}

TEST_F(StoreTest, RetriesShowTheirStateAndAFinalFailureIsShownOnceThenMayBeMuted) {
  TScriptedRecorder& box = Active(100, "Box");
  // One failing answer serves for the whole test: both tries of "Erste" get it, and so do the
  // later recordings.
  box.AddAnswers = {281005006};
  box.MaxRetriesOnError = 1;
  // With one retry allowed, each recording is tried twice. Advance(11) below steps past this
  // waiting time so that the second try is due.
  box.TimeRetryOnError = 10;
  Cycles(2);
  // The fake dialog answers an offer to mute with an hour (1/24 day). The first failure makes no
  // offer, the second does, and the third falls into the muted time.
  dialogs.muteAnswer = 1.0 / 24;
  const auto plan = [&](const std::string& title) {
    TRec rec;
    rec.RecorderId = 100;
    rec.Name = rec.Cast->Title = title;
    rec.Start = rec.Cast->Start = Now() + 1;
    remarks.AddRecord(rec, 0, false, 0);
  };
  plan("Erste");
  Cycles(3);
  Heartbeat();
  // The retry state reached the user's recording.
  EXPECT_EQ(remarks.FindRecordsOfCast(*remarks.Recordings.GetItem(0)->Cast, 100)[0]->Attempts, 1);
  Advance(11);
  Cycles(3);
  Heartbeat();
  ASSERT_EQ(dialogs.failures.size(), 1u);
  EXPECT_EQ(dialogs.failures[0].text, "Box <114363000>");
  EXPECT_EQ(dialogs.failures[0].details, "<114363010>||hardware not ready (Erste)");
  EXPECT_FALSE(dialogs.failures[0].offeredMute);
  EXPECT_EQ(box.CountCalls("add:Erste"), 2);

  plan("Zweite");
  Cycles(3);
  Advance(11);
  Cycles(3);
  Heartbeat();
  ASSERT_EQ(dialogs.failures.size(), 2u);
  EXPECT_TRUE(dialogs.failures[1].offeredMute);

  plan("Dritte");
  Cycles(3);
  Advance(11);
  Cycles(3);
  Heartbeat();
  // Muting silences only the dialog; the recorder is still tried twice.
  EXPECT_EQ(box.CountCalls("add:Dritte"), 2);
  EXPECT_EQ(dialogs.failures.size(), 2u);
}

TEST_F(StoreTest, ADeletedRecordingLeavesTheStoreOnceItsRecorderDeletedIt) {
  TScriptedRecorder& box = Active(100, "Box");
  Cycles(2);
  TRec* stored = StoreInStep(100, Now() + 1, "Weg");
  // The store keeps the recording until its recorder has deleted it. After the cycles stored may
  // be gone, so only titles and calls are checked.
  remarks.DeleteRecord(*stored, 0, true);
  Cycles(4);
  Heartbeat();
  EXPECT_EQ(box.CountCalls("delete:Weg"), 1);
  EXPECT_TRUE(Titles().empty());
}

}  // namespace
}  // namespace qv::test
