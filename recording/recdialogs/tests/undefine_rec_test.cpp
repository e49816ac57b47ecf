/*
 * Runs the dialog for deleting a broadcast's recordings from its entry functions down to the
 * store. A test stores recordings of cast_, calls ShowUndefineRec or ShowUndefineRecEx and then
 * reads the result from remarks. Those calls return only after their windows have closed, so the
 * user's part is handed over as a callback beforehand, through WhileShown or CountModalWindows.
 * The grouping by recorder is tested without a window.
 */
#include "recording/recdialogs/frm_undefine_rec.h"

#include <thread>

#include "platform/gui/testing/user_input.h"
#include "recording/marks/fav.h"
#include "recording/recdialogs/tests/recdialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_base.h"

namespace qv::test {
namespace {

const TDateTime Evening = EncodeDate(2026, 12, 20) + EncodeTime(20, 15, 0, 0);

class UndefineRecTest : public RecDialogTest {
protected:
  // A TDateTime counts days, so 1.0 / 16 is 90 minutes: the broadcast runs from 20:15 to 21:45.
  // Only the address of what Broadcast returns is kept, so that object has to outlive the test
  // body.
  UndefineRecTest() { cast_ = &Broadcast(Evening, Evening + 1.0 / 16, "Tatort"); }

  // Deletion asked for: the store keeps the recording until its recorder has deleted it.
  static bool Deleting(const TRec* Rec) { return Rec->TransferState == 3; }

  // A stored favourite of the broadcast that plans its recordings.
  TFav* RecordingFavorite() {
    auto* fav = new TFav;
    fav->SearchText = "Tatort";
    // The tests read this value back: 1 means the favourite still plans, 0 that a Yes has stopped
    // it.
    fav->Record = 1;
    EXPECT_TRUE(remarks.AddFavorite(fav));
    return fav;
  }

  // The broadcast's recording on recorder 100 as the favourite planned it.
  TRec* StoreForFavorite(const TFav& Fav) {
    // Title, start and stop repeat what the constructor gave to Broadcast. rec ends with this
    // function, so callers must work with the pointer AddRecord returns. Fav.Id ties the recording
    // to its favourite.
    TRec rec;
    rec.RecorderId = 100;
    rec.Name = "Tatort";
    rec.Start = Evening;
    rec.Stop = Evening + 1.0 / 16;
    rec.Cast->Assign(cast_);
    return remarks.AddRecord(rec, 100, false, Fav.Id);
  }

  // A timer a test set for a window that never came must not reach the next test's window.
  static void DropPendingActions() { QCoreApplication::processEvents(); }

  TTVDat* cast_ = nullptr;
};

TEST_F(UndefineRecTest, RecordingsAreGroupedByTheirRecorderInTheOrderTheyComeFirst) {
  Selectable(100, "Box");
  Selectable(101, "Disk");
  struct TCase {
    std::vector<std::int32_t> recorderIds;
    std::vector<std::string> texts;
  };
  // In the first case 101 comes first, so "Disk" leads with its two recordings, and "Box" with a
  // single one shows no count. In the second, 0 and 100 fall together as "Box  (2)". An unknown
  // recorder shows its count even for one recording, as 55 does.
  for (const TCase& c : {
           TCase{{101, 100, 101}, {"Disk  (2)", "Box"}},
           // Recorder 0 is the primary one; a recorder that is not there has an entry of its own.
           TCase{{999, 0, 100, 999}, {" - ??? -   (2)", "Box  (2)"}},
           TCase{{55}, {" - ??? -   (1)"}},
       }) {
    // Owns the recordings, while the vector passed to the grouping holds plain pointers to them.
    std::vector<std::unique_ptr<TRec>> owned;
    std::vector<TRec*> recordings;
    for (std::int32_t id : c.recorderIds) {
      owned.push_back(std::make_unique<TRec>());
      owned.back()->RecorderId = id;
      recordings.push_back(owned.back().get());
    }
    std::vector<std::string> texts;
    std::size_t count = 0;
    for (const TRecordingEntry& entry : GroupRecordingsByRecorder(recordings, recorders)) {
      texts.push_back(entry.Text);
      count += entry.Recordings.size();
    }
    EXPECT_EQ(texts, c.texts);
    // The entries' sizes must add up to the input, 2 + 1 = 3 in the first case, so no recording is
    // lost or listed twice.
    EXPECT_EQ(count, recordings.size());
  }
}

TEST_F(UndefineRecTest, OneRecordingOnTheOnlyRecorderIsDeletedWithoutAsking) {
  Selectable(100, "Box");
  TRec* rec = StoreInStep(100, Evening, "Tatort");
  WhileShown<TfrmUndefineRec>([](TfrmUndefineRec& shown) {
    ADD_FAILURE() << "the dialog was shown";
    // Closes a window that should not have come; otherwise the modal call would wait for a user.
    shown.btnCancel->click();
  });
  bool cancelled = false;
  ShowUndefineRecEx(nullptr, *cast_, Services(), cancelled);
  DropPendingActions();
  EXPECT_TRUE(Deleting(rec));
  EXPECT_FALSE(cancelled);
  EXPECT_FALSE(remarks.IsLocked());
}

TEST_F(UndefineRecTest, TwoRecordingsBesideASecondRecorderShowOneEntryWithTheirCount) {
  Selectable(100, "Box");
  Selectable(101, "Disk");
  TRec* first = StoreInStep(100, Evening, "Tatort");
  TRec* second = StoreInStep(100, Evening, "Tatort");
  // Set by the callback. If the window never came, the checks inside would be skipped unnoticed,
  // so this is checked at the end.
  bool shown = false;
  WhileShown<TfrmUndefineRec>([&](TfrmUndefineRec& dialog) {
    shown = true;
    EXPECT_TRUE(remarks.IsLocked());
    // Leaves the callback before item(0) is read from an empty list. Both recordings are on
    // recorder 100, hence one entry although two recorders are selectable.
    ASSERT_EQ(dialog.RecordsList->count(), 1);
    EXPECT_EQ(dialog.RecordsList->item(0)->text().toStdString(), "Box  (2)");
    EXPECT_EQ(dialog.RecordsList->item(0)->checkState(), Qt::Checked);
    // With more than one recording the label shows a title followed by ", ...".
    EXPECT_EQ(dialog.labTitel->text().toStdString(), "Tatort, ...");
    SaveSnapshot(RenderWidget(dialog), "delete_recordings_dialog");
    dialog.btnOK->click();
  });
  ShowUndefineRec(nullptr, *cast_, Services());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Deleting(first));
  EXPECT_TRUE(Deleting(second));
}

TEST_F(UndefineRecTest, AnUncheckedRecorderKeepsItsRecordingsAndCancelKeepsAll) {
  Selectable(100, "Box");
  Selectable(101, "Disk");
  TRec* onBox = StoreInStep(100, Evening, "Tatort");
  TRec* onDisk = StoreInStep(101, Evening, "Tatort");

  // The cancelled run comes first because it must leave both recordings as they are; the second
  // run then works on the same two.
  WhileShown<TfrmUndefineRec>([](TfrmUndefineRec& dialog) { dialog.btnCancel->click(); });
  bool cancelled = false;
  ShowUndefineRecEx(nullptr, *cast_, Services(), cancelled);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(Deleting(onBox));
  EXPECT_FALSE(Deleting(onDisk));

  WhileShown<TfrmUndefineRec>([](TfrmUndefineRec& dialog) {
    // The store's order: the entry of the recording it lists first comes first.
    const QList<QListWidgetItem*> found = dialog.RecordsList->findItems("Disk", Qt::MatchExactly);
    // Each recorder has one recording, so the entry's text is the bare name and the exact match on
    // "Disk" finds it.
    ASSERT_EQ(dialog.RecordsList->count(), 2);
    ASSERT_EQ(found.size(), 1);
    // A double click toggles an entry's check.
    QListWidgetItem* disk = found.front();
    emit dialog.RecordsList->itemDoubleClicked(disk);
    EXPECT_EQ(disk->checkState(), Qt::Unchecked);
    dialog.btnOK->click();
  });
  // Still true from the cancelled run; without the reset the check below could pass or fail on the
  // old value.
  cancelled = false;
  ShowUndefineRecEx(nullptr, *cast_, Services(), cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(Deleting(onBox));
  EXPECT_FALSE(Deleting(onDisk));
}

TEST_F(UndefineRecTest, ARecordingAFavouritePlansAsksAboutTheFavouriteFirst) {
  Selectable(100, "Box");
  struct TCase {
    int answer;
    bool deleted;
    std::uint8_t recordAfter;
  };
  // No deletes the recording and leaves the favourite planning, Yes deletes it and sets Record to
  // 0, and Cancel changes neither.
  for (const TCase& c : {TCase{mrNo, true, 1}, TCase{mrYes, true, 0}, TCase{mrCancel, false, 1}}) {
    TFav* fav = RecordingFavorite();
    TRec* stored = StoreForFavorite(*fav);
    ASSERT_NE(stored, nullptr);
    // Stays empty if no question is asked, which then fails the comparison of caption and text
    // below.
    std::string asked;
    WhileShown<TfrmQuestion>([&](TfrmQuestion& question) {
      asked = question.labCap->text().toStdString() + "|" + question.labQuest->text().toStdString();
      // Gives the answer directly as the modal result, with no button clicked.
      question.ModalResult = c.answer;
    });
    bool cancelled = false;
    ShowUndefineRecEx(nullptr, *cast_, Services(), cancelled);
    EXPECT_EQ(asked, language_.GetText(114370000) + "|Tatort\n\n" + language_.GetText(114370020)) << c.answer;
    EXPECT_EQ(Deleting(stored), c.deleted) << c.answer;
    EXPECT_EQ(cancelled, !c.deleted) << c.answer;
    EXPECT_EQ(fav->Record, c.recordAfter) << c.answer;
    // Makes room for the next round, which stores the same broadcast again. The favourites of
    // earlier rounds stay, so a round checks only its own.
    remarks.RemoveRecord(stored);
  }
}

// The recorder task thread removes a recording, or another window deletes its favourite, while
// the window or the favourite's question is open: what went is left alone and the rest goes as
// the user asked (AddressSanitizer reports a use of the freed mark otherwise).
TEST_F(UndefineRecTest, AMarkThatGoesWhileTheWindowOrAQuestionIsOpenIsLeftAlone) {
  Selectable(100, "Box");
  Selectable(101, "Disk");
  enum TGone { RecordingAtWindow, RecordingAtQuestion, FavoriteAtQuestion };
  struct TCase {
    TGone gone;
    int modals;
    std::uint8_t recordAfter;
  };
  // A recording gone at the window leaves no favourite to ask about: one modal window, and Record
  // stays 1. Gone at the question, both windows have been shown and the Yes still sets Record to
  // 0. In the last case the favourite itself is gone, so its recordAfter is not read.
  for (const TCase& c : {TCase{RecordingAtWindow, 1, 1}, TCase{RecordingAtQuestion, 2, 0},
                         TCase{FavoriteAtQuestion, 2, 0}}) {
    TFav* fav = RecordingFavorite();
    // Ids are kept instead of pointers, because the objects behind them may be freed while a
    // window is open; the checks look them up again.
    const std::int32_t favId = fav->Id;
    const std::int32_t onBox = StoreForFavorite(*fav)->Id;
    const std::int32_t onDisk = StoreInStep(101, Evening, "Tatort")->Id;
    // From another thread, as the recorder manager removes what its recorder deleted.
    const auto goAway = [&] {
      std::thread other([&] {
        if (c.gone == FavoriteAtQuestion) {
          remarks.DeleteFavorite(remarks.Favorites.Find(favId, nullptr), false, 0, false);
          return;
        }
        // Only the Id is filled in: the removal has to find the stored recording by it, not by
        // this object's address.
        TRec key;
        key.Id = onBox;
        EXPECT_TRUE(remarks.RemoveRecord(&key));
      });
      // Waits for the removal to finish, so the mark is gone before the button is clicked and the
      // order is the same in every run.
      other.join();
    };
    const int shown = CountModalWindows([&] { ShowUndefineRec(nullptr, *cast_, Services()); },
                                        [&](QWidget& modal) {
                                          if (auto* question = dynamic_cast<TfrmQuestion*>(&modal)) {
                                            if (c.gone != RecordingAtWindow) goAway();
                                            // The Yes button is found by its result, so neither
                                            // its text nor its place matters.
                                            for (TSpeedButton97* button : question->ButtonList)
                                              if (button->DialogResult == mrYes)
                                                UserClick(*button, button->rect().center());
                                            return;
                                          }
                                          if (c.gone == RecordingAtWindow) goAway();
                                          // The cast to a reference throws for any other kind of
                                          // window, so an unexpected one cannot pass as the
                                          // dialog.
                                          auto& dialog = dynamic_cast<TfrmUndefineRec&>(modal);
                                          UserClick(*dialog.btnOK, dialog.btnOK->rect().center());
                                        });
    EXPECT_EQ(shown, c.modals) << c.gone;
    const TRec* box = remarks.Recordings.Find(onBox, nullptr);
    const TRec* disk = remarks.Recordings.Find(onDisk, nullptr);
    // The recording on the second recorder has no favourite and must be deleted in every case,
    // whatever happened to the other one.
    ASSERT_NE(disk, nullptr) << c.gone;
    EXPECT_TRUE(Deleting(disk)) << c.gone;
    if (c.gone == FavoriteAtQuestion) {
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(Deleting(box)) << "the user's Yes still deletes the recording";
      EXPECT_EQ(remarks.Favorites.GetCount(), 0);
    } else {
      EXPECT_EQ(box, nullptr) << c.gone;
      const TFav* kept = remarks.Favorites.Find(favId, nullptr);
      ASSERT_NE(kept, nullptr) << c.gone;
      EXPECT_EQ(kept->Record, c.recordAfter) << c.gone;
    }
    // Two remain when only the favourite went, since both recordings wait for their recorders;
    // otherwise just the one on "Disk".
    EXPECT_EQ(remarks.Recordings.GetCount(), c.gone == FavoriteAtQuestion ? 2 : 1) << "nothing stored anew";
    EXPECT_FALSE(remarks.IsLocked());
    // The next round counts recordings and favourites from zero.
    remarks.Clear();
  }
}

}  // namespace
}  // namespace qv::test
