/*
 * Runs the favourite and reminder commands on a marks store of its own and checks what is left in
 * it. The fixture registers the store with MarkServices(), and its helpers fill it with
 * broadcasts, favourites and planned marks. As a command does not return while its modal window is
 * open, a test sets up an Answerer first, whose handler reads the dialog and closes it. Afterwards
 * the store, the callback counters and the Answerer's Count show the outcome. One test runs the
 * planner's thread beside the dialog.
 */
#include "recording/markcommands/mark_commands.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/listings/tvd.h"
#include "platform/gui/testing/user_input.h"
#include "recording/markcommands/count_text.h"
#include "recording/markdialogs/frm_fav_insert.h"
#include "recording/markdialogs/frm_set_remind_time.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "recording/planner/scanner_thread.h"
#include "recording/planner/tests/programme_source.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;

class MarkCommands : public MarkDialogTest {
protected:
  // The commands reach the store through the services, so the pointer must be set before a command
  // runs. The handler for recordings only counts: recordDeletions_ tells how many deletions were
  // asked for, not what became of the recordings.
  MarkCommands() {
    MarkServices().Remarks = &remarks_;
    MarkServices().ClearConnections = [this] { ++clearedConnections_; };
    remarks_.OnDeleteRecord = [this](TRec&, std::int32_t, bool) { ++recordDeletions_; };
  }

  // Starts two days after today's midnight plus the hour, so it is in the future whenever the test
  // runs: hour 20 adds 20/24 = 0.833 of a day. The id is the number of records so far plus one,
  // which keeps ids distinct within a test. The reference stays good as more broadcasts follow,
  // since the list holds pointers.
  TTVDat& Cast(const std::string& title, int hour, bool marked = false) {
    auto* cast = new TTVDat;
    cast->Title = title;
    cast->ChannelId = 1;
    cast->Start = std::floor(UserClockNow()) + 2 + hour / 24.0;
    cast->Marked = marked;
    cast->CastId = static_cast<std::int64_t>(data_.Records.size()) + 1;
    data_.Records.push_back(cast);  // the data set owns its records
    return *cast;
  }
  // A favourite the planner found the broadcasts of: it covers them.
  TFav& StoredFavorite(const std::string& text, std::initializer_list<const TTVDat*> covered = {}) {
    auto* fav = new TFav;
    fav->SearchText = fav->Name = text;
    fav->ExactTitle = 1;
    for (const TTVDat* cast : covered) fav->MatchedCasts.Add(cast->CastId);
    EXPECT_TRUE(remarks_.AddFavorite(fav));
    return *fav;
  }
  // As the planner links a broadcast it found to a stored favourite: in place, the change
  // marked in the store.
  void Cover(TFav& fav, const TTVDat& cast) {
    fav.MatchedCasts.Add(cast.CastId);
    remarks_.MarkChangedLocal(TRemarks::cbFavoriteLinks, 0);
  }
  // Without a favourite this is a single reminder, which goes unasked; with one it counts as
  // planned by that favourite, and its removal asks. A broadcast at 20:00 gets a reminder due at
  // 19:55.
  TRem& StoredReminder(const TTVDat& cast, TFav* fav = nullptr) {
    auto* rem = new TRem;
    rem->Cast->Assign(&cast);
    rem->DueTime = cast.Start - 5 * Minute;
    EXPECT_TRUE(remarks_.AddReminder(fav, rem));
    return *rem;
  }
  void PlanRecording(TFav& fav, const TTVDat& cast) {
    TRec rec;
    rec.Cast->Assign(&cast);
    rec.Start = cast.Start;
    ASSERT_NE(remarks_.AddRecord(rec, 0, true, fav.Id), nullptr);
  }
  // A command that must open no window: anything modal fails the test and is closed.
  static void ExpectNoDialogAfter(const std::function<void()>& command) {
    Answerer<TfrmStandardWin> watch([](TfrmStandardWin& window) {
      ADD_FAILURE() << "unexpected " << window.objectName().toStdString();
      window.ModalResult = mrCancel;
    });
    command();
    // Handles what the command left in the event queue, so that a window opened with a delay is
    // counted too.
    QApplication::processEvents();
    EXPECT_EQ(watch.Count, 0);
  }

  TRemarks remarks_;
  TVD data_;
  int clearedConnections_ = 0;
  int recordDeletions_ = 0;
};

// Counts fill the %d places from left to right. With fewer counts than places the rest keeps its
// %d, and a percent sign without a d stays as it is, its count unused.
TEST(CountText, EachPlaceTakesTheNextCount) {
  EXPECT_EQ(CountText("%d Erinnerungen und %d Aufnahmen", {3, 1}), "3 Erinnerungen und 1 Aufnahmen");
  EXPECT_EQ(CountText("%d von %d", {7}), "7 von %d");
  EXPECT_EQ(CountText("100%", {1}), "100%");
}

TEST_F(MarkCommands, DefineFavoriteCreatesFromTheTitleAndRemovesWhenCovered) {
  // Opposite values, so that a mix-up would show: option 31 stands for SearchDescriptions and 30
  // for ExactTitle, which is why the description button is expected down.
  settings_.FavDefaultOption30 = false;
  settings_.FavDefaultOption31 = true;
  const TTVDat& cast = Cast("Tatort", 20);
  Answerer<TfrmFavInsert> ok([](TfrmFavInsert& dialog) {
    EXPECT_EQ(dialog.ediText->text().toStdString(), "Tatort");
    EXPECT_EQ(dialog.labName->text().toStdString(), "Tatort");
    EXPECT_TRUE(dialog.btnSearchDescr->Down()) << "the user's defaults";
    dialog.btnOK->click();
  });
  DefineFavoriteForCast(nullptr, &cast);
  ASSERT_EQ(remarks_.Favorites.GetCount(), 1);
  TFav& fav = *remarks_.Favorites.GetItem(0);
  EXPECT_EQ(fav.Name, "Tatort");
  EXPECT_EQ(fav.SearchDescriptions, 1);
  EXPECT_EQ(fav.Record, 0);

  // Once the planner found the broadcast the favourite covers it: the same command removes it,
  // without a question while it has planned nothing.
  Cover(fav, cast);
  ExpectNoDialogAfter([&] { DefineFavoriteForCast(nullptr, &cast); });
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0);
  EXPECT_EQ(clearedConnections_, 1);
  EXPECT_EQ(ok.Count, 1);
}

TEST_F(MarkCommands, CancelOrALockedStoreAddsNothing) {
  const TTVDat& cast = Cast("Tatort", 20);
  {
    // The block ends this Answerer before the locked part, which expects no window. Both calls
    // open the dialog, as a missing broadcast still allows a favourite with an empty title.
    Answerer<TfrmFavInsert> cancel([](TfrmFavInsert& dialog) { dialog.btnCancel->click(); });
    DefineFavoriteForCast(nullptr, &cast);
    DefineFavoriteForCast(nullptr, nullptr);
    EXPECT_EQ(cancel.Count, 2);
  }
  // Stands for another command whose dialog is open: the lock alone must keep the commands below
  // from opening a window.
  remarks_.Lock();
  ExpectNoDialogAfter([&] {
    DefineFavoriteForCast(nullptr, &cast);
    DefineReminderForCast(nullptr, &cast);
    EXPECT_FALSE(EditFavorite(nullptr, &cast));
  });
  remarks_.Unlock();
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0);
  EXPECT_EQ(remarks_.Reminders.GetCount(), 0);
}

TEST_F(MarkCommands, TheFavoriteQuestionDecidesWhatGoes) {
  struct Case {
    int answer;
    bool favoriteStays;
    int remindersLeft;
    int recordingsAsked;
  };
  // Yes removes favourite, reminder and recording; No removes the favourite and leaves the
  // reminder as a single one, asking for no recording's deletion; Cancel leaves all of it.
  for (const Case& c : {Case{mrYes, false, 0, 1}, Case{mrNo, false, 1, 0}, Case{mrCancel, true, 1, 0}}) {
    TFav& fav = StoredFavorite("Tatort");
    StoredReminder(Cast("Tatort", 20), &fav);
    PlanRecording(fav, Cast("Tatort", 22));
    recordDeletions_ = 0;
    std::string text;
    Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
      text = question.labQuest->text().toStdString();
      if (c.answer == mrYes) SaveSnapshot(RenderWidget(question), "delete_favorite_question");
      question.ModalResult = c.answer;
    });
    // With Yes or No the favourite is gone after this call, so fav must not be used below.
    EXPECT_EQ(AskDeleteFavorite(&fav), c.answer);
    EXPECT_EQ(answer.Count, 1);
    EXPECT_EQ(text.rfind("Tatort\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("sind 1 Erinnerung und 1 Aufnahme geplant."), std::string::npos) << text;
    EXPECT_EQ(remarks_.Favorites.GetCount() == 1, c.favoriteStays) << c.answer;
    EXPECT_EQ(remarks_.Reminders.GetCount(), c.remindersLeft) << c.answer;
    EXPECT_EQ(recordDeletions_, c.recordingsAsked) << c.answer;
    // No leaves a reminder and Cancel everything, which would spoil the counts of the next case.
    remarks_.Clear();
  }
  EXPECT_EQ(AskDeleteFavorite(nullptr), 0);
}

// The question counts the favourite's marks in the singular for one and the plural otherwise.
TEST_F(MarkCommands, TheFavoriteQuestionCountsInSingularAndPlural) {
  // Each noun follows its own count, the verb the sum: 1 + 0 gives "ist", 1 + 2 gives "sind"
  // although "1 Erinnerung" stays singular.
  struct Case {
    int reminders, recordings;
    std::string sentence;
  };
  for (const Case& c : {Case{1, 0, "Für diesen Favoriten ist 1 Erinnerung geplant."},
                        Case{2, 0, "Für diesen Favoriten sind 2 Erinnerungen geplant."},
                        Case{0, 1, "Für diesen Favoriten ist 1 Aufnahme geplant."},
                        Case{0, 3, "Für diesen Favoriten sind 3 Aufnahmen geplant."},
                        Case{1, 2, "Für diesen Favoriten sind 1 Erinnerung und 2 Aufnahmen geplant."},
                        Case{2, 1, "Für diesen Favoriten sind 2 Erinnerungen und 1 Aufnahme geplant."},
                        Case{2, 2, "Für diesen Favoriten sind 2 Erinnerungen und 2 Aufnahmen geplant."}}) {
    TFav& fav = StoredFavorite("Tatort");
    for (int i = 0; i < c.reminders; ++i) StoredReminder(Cast("Tatort", 14 + i), &fav);
    for (int i = 0; i < c.recordings; ++i) PlanRecording(fav, Cast("Tatort", 18 + i));
    std::string text;
    Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
      text = question.labQuest->text().toStdString();
      question.ModalResult = mrCancel;
    });
    EXPECT_EQ(AskDeleteFavorite(&fav), mrCancel);
    EXPECT_EQ(text, "Tatort\n\n" + c.sentence + " " + language_.GetText(114330340)) << c.sentence;
    remarks_.Clear();
  }
}

TEST_F(MarkCommands, DefineReminderTakesTheStoredLeadAndNeverMakesASecond) {
  // Entry 4 of the lead list is ten minutes, as the due time below shows: 17:50 for the broadcast
  // at 18:00.
  settings_.RemindTimeChoice = 4;
  settings_.NewReminderDefault = 1;
  const TTVDat& cast = Cast("Sportschau", 18);
  Answerer<TfrmSetRemindTime> ok([](TfrmSetRemindTime& dialog) {
    EXPECT_EQ(dialog.boxBefore->currentIndex(), 4) << "a new reminder opens with the stored lead";
    EXPECT_TRUE(dialog.btnRemindAgain->Down());
    dialog.btnOK->click();
  });
  DefineReminderForCast(nullptr, &cast);
  ASSERT_EQ(remarks_.Reminders.GetCount(), 1);
  const TRem& rem = *remarks_.Reminders.GetItem(0);
  // The tolerance is in days, about 0.09 milliseconds; it takes up the rounding of fractions of a
  // day.
  EXPECT_NEAR(rem.DueTime, cast.Start - 10 * Minute, 1e-9);
  EXPECT_EQ(rem.RemindAgain, 1);
  EXPECT_EQ(rem.Cast->Title, "Sportschau");

  // A reminder no favourite planned goes without a question.
  ExpectNoDialogAfter([&] { DefineReminderForCast(nullptr, &cast); });
  EXPECT_EQ(remarks_.Reminders.GetCount(), 0);
  EXPECT_EQ(ok.Count, 1);
  EXPECT_FALSE(remarks_.IsLocked());
}

TEST_F(MarkCommands, AFavoritesReminderAsksWhetherTheFavoriteStopsReminding) {
  struct Case {
    int answer;
    std::uint8_t remind;
    int remindersLeft;
  };
  // The reminder goes with Yes and with No; the difference is the favourite's Remind flag, which
  // Yes clears. Cancel keeps both.
  for (const Case& c : {Case{mrYes, 0, 0}, Case{mrNo, 1, 0}, Case{mrCancel, 1, 1}}) {
    TFav& fav = StoredFavorite("Tatort");
    fav.Remind = 1;
    TRem& rem = StoredReminder(Cast("Tatort", 20), &fav);
    bool lockedMeanwhile = false;
    Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
      // Noted in the handler, as the lock is released again before the command returns.
      lockedMeanwhile = remarks_.IsLocked();
      question.ModalResult = c.answer;
    });
    EXPECT_EQ(AskDeleteReminder(nullptr, rem.Id), c.answer);
    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_FALSE(remarks_.IsLocked());
    EXPECT_EQ(fav.Remind, c.remind) << c.answer;
    EXPECT_EQ(remarks_.Reminders.GetCount(), c.remindersLeft) << c.answer;
    remarks_.Clear();
  }
  EXPECT_EQ(AskDeleteReminder(nullptr, 4711), 0) << "a reminder the store does not hold";
  EXPECT_EQ(AskDeleteReminder(nullptr, 0), 0);
}

TEST_F(MarkCommands, ASelectionSkipsCoveredAndUnmarkedBroadcastsAndAsksOnce) {
  // Of four broadcasts two remain: Tatort is marked but covered, Tagesschau is not marked. With
  // the stored favourite that makes 1 + 2 = 3 in the end.
  StoredFavorite("Tatort", {&Cast("Tatort", 20, true)});
  Cast("Sportschau", 18, true);
  Cast("Tagesschau", 19, false);
  Cast("Wetter", 21, true);
  Answerer<TfrmFavInsert> dialog([&](TfrmFavInsert& d) {
    EXPECT_TRUE(remarks_.IsLocked()) << "held while the dialog is open";
    EXPECT_EQ(d.ediText->text().toStdString(), "Sportschau");
    // Switches both options away from their defaults. Wetter gets no dialog, so finding the
    // switched values on its favourite shows that they were copied.
    d.btnAbsMatch->click();
    d.btnSearchDescr->click();
    d.btnOK->click();
  });
  AddFavoritesForSelection(nullptr, &data_);
  EXPECT_EQ(dialog.Count, 1);
  EXPECT_FALSE(remarks_.IsLocked());
  ASSERT_EQ(remarks_.Favorites.GetCount(), 3);
  const TFav* later = remarks_.FindFavoriteByText("Wetter");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Name, "Wetter");
  EXPECT_EQ(later->SearchDescriptions, 1) << "the first one's choices";
  EXPECT_EQ(later->ExactTitle, 0);
}

TEST_F(MarkCommands, ACancelledDialogOpensAgainForTheNextBroadcast) {
  Cast("Sportschau", 18, true);
  Cast("Wetter", 21, true);
  Answerer<TfrmFavInsert> dialog([&](TfrmFavInsert& d) {
    // Cancel leaves no choices to copy, so the dialog comes again for Wetter; Sportschau stays
    // without a favourite.
    if (d.ediText->text() == "Sportschau") d.btnCancel->click();
    else d.btnOK->click();
  });
  AddFavoritesForSelection(nullptr, &data_);
  EXPECT_EQ(dialog.Count, 2);
  ASSERT_EQ(remarks_.Favorites.GetCount(), 1);
  EXPECT_EQ(remarks_.Favorites.GetItem(0)->Name, "Wetter");
  ExpectNoDialogAfter([&] { AddFavoritesForSelection(nullptr, nullptr); });
}

TEST_F(MarkCommands, EditingAFavoriteDeletesItsPlannedMarks) {
  TFav& fav = StoredFavorite("Tatort");
  const TTVDat& cast = Cast("Tatort", 20);
  Cover(fav, cast);
  StoredReminder(cast, &fav);
  PlanRecording(fav, Cast("Tatort", 22));
  // Gives the list of searched days an entry; without one, finding it empty at the end would prove
  // nothing.
  fav.AddScannedDay(cast.Start);
  {
    Answerer<TfrmFavInsert> cancel([](TfrmFavInsert& d) { d.btnCancel->click(); });
    EXPECT_FALSE(EditFavorite(nullptr, &fav));
  }
  EXPECT_EQ(remarks_.Reminders.GetCount(), 1) << "Cancel changes nothing";
  EXPECT_EQ(recordDeletions_, 0);

  Answerer<TfrmFavInsert> ok([](TfrmFavInsert& d) { d.btnOK->click(); });
  EXPECT_TRUE(EditFavorite(nullptr, &cast)) << "found through its broadcast";
  EXPECT_EQ(remarks_.Favorites.GetCount(), 1);
  EXPECT_EQ(remarks_.Reminders.GetCount(), 0);
  EXPECT_EQ(recordDeletions_, 1);
  EXPECT_TRUE(fav.ScannedDays.empty()) << "the planner searches every day again";
  EXPECT_EQ(clearedConnections_, 1);
  // The cast picks the overload; a bare nullptr would fit both.
  EXPECT_FALSE(EditFavorite(nullptr, static_cast<TFav*>(nullptr)));
}

// The planner's thread plans the favourite's broadcasts of a week over and over while the
// favourite is edited through its dialog: every change of it goes in under the lock the
// planner copies its search under (a race ThreadSanitizer reports otherwise).
TEST_F(MarkCommands, AFavoriteEditedWhileThePlannerPlansChangesUnderItsLock) {
  test::TProgrammeSource programme;
  // Makes 84 one-hour broadcasts, one every two hours from tomorrow's midnight. hour % 3 runs 0,
  // 2, 1, so each of the channels 1 to 3 gets 28; with channels 1 and 2 the favourite's search
  // covers 56.
  for (int hour = 0; hour < 7 * 24; hour += 2) {
    auto cast = std::make_unique<TTVDat>();
    cast->ChannelId = 1 + hour % 3;
    cast->Start = std::floor(UserClockNow()) + 1 + hour / 24.0;
    cast->Stop = cast->Start + 1.0 / 24;
    cast->Title = "Tatort";
    // The day fills the upper 32 bits and hour + 1 the lower, so no two ids are equal and none has
    // a zero lower half.
    cast->CastId = (static_cast<std::int64_t>(std::floor(cast->Start)) << 32) | (hour + 1);
    programme.Casts.push_back(std::move(cast));
  }
  TFav& fav = StoredFavorite("Tatort");
  // A channel list makes the edit replace an allocated object, which the planner must not be
  // copying at that moment.
  fav.Channels = std::make_unique<TIntObjList>();
  fav.Channels->Add(1);
  fav.Channels->Add(2);
  TRemindScanner scanner(nullptr);
  programme.Serve(scanner.Data);
  scanner.SetRemarks(&remarks_);
  // From here on the thread may use the programme and the store, so both are connected before.
  scanner.Start();
  // Must stay even for the ExactTitle check at the end, as each edit switches it once.
  constexpr int Edits = 20;
  int shown = 0;
  for (int edit = 0; edit < Edits; ++edit) {
    shown += CountModalWindows([&] { EXPECT_TRUE(EditFavorite(nullptr, &fav)); },
                               [](QWidget& modal) {
                                 auto& dialog = dynamic_cast<TfrmFavInsert&>(modal);
                                 UserClick(*dialog.btnAbsMatch, dialog.btnAbsMatch->rect().center());
                                 UserClick(*dialog.btnOK, dialog.btnOK->rect().center());
                               });
    // As the store's change event asks it: the planner searches every day again.
    scanner.RequestRescan();
    // Leaves the planner time to search again, so that the next edit can meet it at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The thread must have ended before scanner and programme go out of scope.
  scanner.PrepareShutdown();
  scanner.Thread().WaitFor();
  EXPECT_EQ(shown, Edits);
  const TMarkLocks locks(mlAll);
  EXPECT_EQ(fav.ExactTitle, 1) << "an even number of switches";
  ASSERT_NE(fav.Channels, nullptr);
  EXPECT_EQ(fav.Channels->GetCount(), 2);
}

TEST_F(MarkCommands, MenuEntriesFollowTheMarksAndTheEdition) {
  const TTVDat& cast = Cast("Tatort", 20);
  // Expected texts and pictures follow the covering favourite alone, visibility also the edition:
  // in the last case the entry is hidden and still carries the removal's text and picture.
  struct Case {
    bool covered;
    bool showFavRem;
    std::int32_t defineText;
    int defineImage;
    bool defineVisible;
    bool useVisible;
  };
  for (const Case& c : {Case{false, true, 114380074, 4, true, false}, Case{true, true, 114380073, 11, true, true},
                        Case{true, false, 114380073, 11, false, false}}) {
    remarks_.Clear();
    if (c.covered) StoredFavorite("Tatort", {&cast});
    MarkServices().ShowFavRem = c.showFavRem;
    QAction define, use;
    UpdateFavoriteMenuItems(cast, &define, &use);
    EXPECT_EQ(define.text().toStdString(), language_.GetText(c.defineText));
    EXPECT_EQ(define.property(PopupImageIndexProperty).toInt(), c.defineImage);
    EXPECT_EQ(define.isVisible(), c.defineVisible);
    EXPECT_EQ(use.text().toStdString(), language_.GetText(114380070));
    EXPECT_EQ(use.isVisible(), c.useVisible);
  }
  // ShowFavRem is still false from the last case, so text and picture are checked here and
  // visibility is not.
  QAction remind;
  UpdateReminderMenuItem(cast, &remind);
  EXPECT_EQ(remind.text().toStdString(), language_.GetText(114380076));
  EXPECT_EQ(remind.property(PopupImageIndexProperty).toInt(), 0);
  StoredReminder(cast);
  UpdateReminderMenuItem(cast, &remind);
  EXPECT_EQ(remind.text().toStdString(), language_.GetText(114380075));
  EXPECT_EQ(remind.property(PopupImageIndexProperty).toInt(), 12);
  UpdateFavoriteMenuItems(cast, nullptr, nullptr);
}

}  // namespace
}  // namespace qv
