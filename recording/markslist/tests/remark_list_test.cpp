/*
 * Drives the marks list window the way a user and the planner would, and checks what its grids,
 * count lines, menus and settings then show. The RemarkListTest fixture puts favourites, reminders
 * and recordings straight into a TRemarks store and builds the window at the first call of
 * Window(), so marks made before that call are in the grids from the start. Tests that change the
 * store under an open window and then read a grid first send the matching change message through
 * WindowProc. Broadcasts the window asks to show are collected in shownCasts_, and questions are
 * answered by an Answerer, which has to exist before the click that raises them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <tuple>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

#include "foundation/time/format_date_time.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/markdialogs/frm_set_remind_time.h"
#include "recording/marks/mark_locks.h"
#include "recording/tasks/tests/scripted_recorder.h"
#include "ui/window/frm_standard_win.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "recording/marks/remarks.h"
#include "recording/markslist/frm_remark_list.h"
#include "recording/markslist/mark_grid_rows.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

// TDateTime counts in days, so an hour is 1/24 and 20.25 * Hour is a quarter past eight in the
// evening.
constexpr TDateTime Hour = 1.0 / 24;

// Each rule beats the one before it. The clock alone gives 1 before the start, 4 while recording
// and 2 after the stop; a transfer state other than 0 turns that into 3, even after the stop; a
// result code other than 0 gives 5, even with a transfer pending in the middle of the recording.
TEST(MarkGridRows, TheStatePictureFollowsTheClockThenThePendingTransferThenTheError) {
  struct Case {
    TDateTime now;
    std::uint8_t transfer;
    std::int32_t result;
    int image;
  };
  // A recording from 20:00 to 22:00, so the cases look at it from 19:00, 21:00 and 23:00.
  const TDateTime start = 46300 + 20 * Hour, stop = start + 2 * Hour;
  for (const Case& c : {Case{start - Hour, 0, 0, 1}, Case{start + Hour, 0, 0, 4}, Case{stop + Hour, 0, 0, 2},
                        Case{start - Hour, 1, 0, 3}, Case{stop + Hour, 3, 0, 3}, Case{start + Hour, 1, 281005009, 5},
                        Case{start - Hour, 0, 281005009, 5}}) {
    TRec rec;
    rec.Start = start;
    rec.Stop = stop;
    rec.TransferState = c.transfer;
    rec.ResultCode = c.result;
    // On failure the time is printed relative to the start and in days: an hour before it reads as
    // about -0.04.
    EXPECT_EQ(RecordingStateImage(rec, c.now), c.image) << c.now - start << " " << int(c.transfer) << " " << c.result;
  }
}

// Holds the store, the window and what the window reported. Settings, language, skin and the
// temporary folder come from the base fixture.
class RemarkListTest : public MarkDialogTest {
protected:
  RemarkListTest() {
    MarkServices().Remarks = &remarks_;
    // The store may ask for this while no window exists, before the first Window() call or between
    // two windows, hence the test of window_.
    MarkServices().ClearConnections = [this] {
      if (window_) window_->ClearConnections();
    };
    // A deletion asked of the planner is carried out in the store at once, so a test can check the
    // result without waiting for a recorder.
    remarks_.OnDeleteRecord = [this](TRec& Rec, std::int32_t, bool) { remarks_.RemoveRecord(&Rec); };
    // Midnight of the user's day, read once: marks made as today_ + 2 + 20 * Hour stay on the same
    // day however long the test runs.
    today_ = std::floor(UserClockNow());
  }
  // The window goes while the store and the base fixture's objects are still alive. reset()
  // empties the pointer before it deletes, so a ClearConnections call during the teardown finds no
  // window instead of a half-destroyed one.
  ~RemarkListTest() override { window_.reset(); }

  // Adds a favourite whose name is also its search text. Nothing here deletes the object after
  // AddFavorite; tests go on using the reference as the stored favourite, and it must not be used
  // once the store has deleted it.
  TFav& Favorite(const std::string& text, bool remind = true, bool record = false) {
    auto* fav = new TFav;
    fav->Id = ++nextFavoriteId_;  // rows in the order made
    fav->Name = fav->SearchText = text;
    fav->Remind = remind;
    fav->Record = record;
    fav->Modified = today_ + 9 * Hour;
    EXPECT_TRUE(remarks_.AddFavorite(fav));
    return *fav;
  }
  // Adds a reminder for one broadcast; without fav it belongs to no favourite.
  TRem& Reminder(const std::string& title, int channel, TDateTime start, TFav* fav = nullptr) {
    auto* rem = new TRem;
    rem->Cast->Title = title;
    rem->Cast->ChannelId = channel;
    rem->Cast->Start = start;
    // A day has 1440 minutes, so the reminder is due five minutes ahead: a broadcast at 20:00
    // reminds at 19:55. The dialog test relies on this lead.
    rem->DueTime = start - 5.0 / 1440;
    EXPECT_TRUE(remarks_.AddReminder(fav, rem));
    return *rem;
  }
  // Adds a recording of an hour and a half. The reference is to the record AddRecord returned, not
  // to the local one, so changes made through it reach the store.
  TRec& Recording(const std::string& title, int channel, TDateTime start, TFav* fav = nullptr) {
    TRec rec;
    rec.Name = rec.Cast->Title = title;
    rec.Cast->ChannelId = channel;
    rec.Cast->Start = rec.Start = start;
    rec.Stop = start + 1.5 * Hour;
    // The favourite is linked by its Id here, not by pointer as for reminders; 0 stands for none.
    TRec* stored = remarks_.AddRecord(rec, 0, false, fav ? fav->Id : 0);
    EXPECT_NE(stored, nullptr);
    return *stored;
  }
  // Builds the window at the first call and returns the same one until window_ is reset. The
  // services are handed over at construction, so recorders_ has to be set before that.
  TfrmRemarkList& Window() {
    if (!window_) {
      TRemarkListServices services;
      services.Recorders = recorders_;
      services.ShowDetail = [this](const TTVDat& Cast, TVD*, TFav* Fav) {
        // Records "title" or "title / favourite", which lets a test see whether the window passed
        // a favourite along.
        shownCasts_.push_back(Cast.Title + (Fav ? " / " + Fav->Name : std::string()));
      };
      window_ = std::make_unique<TfrmRemarkList>(std::move(services));
    }
    return *window_;
  }
  // Reads the texts from the grid's model in row order, so the result does not depend on column
  // widths, scrolling or whether the page is visible.
  std::vector<std::string> Column(const TMarkGrid& grid, int column) const {
    std::vector<std::string> texts;
    for (const TMarkGridRow& row : grid.Model.Rows()) texts.push_back(row.Cells[static_cast<std::size_t>(column)].Text);
    return texts;
  }
  // Three favourites, each with a reminder it planned, all selected in the window.
  TfrmRemarkList& ThreeSelectedFavoritesWithReminders() {
    for (const char* text : {"Tatort", "Polizeiruf 110", "Sportschau"}) {
      TFav& fav = Favorite(text);
      // The count is taken before the new reminder is added, so the three start at 20:00, 21:00
      // and 22:00.
      Reminder(text, 1, today_ + 2 + 20 * Hour + remarks_.Reminders.GetCount() * Hour, &fav);
    }
    TfrmRemarkList& window = Window();
    Select(*window.lstFav, {0, 1, 2});
    return window;
  }
  // Replaces the selection. The flags in the loop only add whole rows, so without the clearing
  // first, rows from an earlier call would stay selected.
  void Select(TMarkGrid& grid, std::initializer_list<int> rows) {
    grid.clearSelection();
    for (int row : rows)
      grid.selectionModel()->select(grid.Model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Declared ahead of window_, and the window reads it, so it has to outlive the window.
  TRemarks remarks_;
  // Null means a window without recorders. Tests that set it keep the ownership and must close the
  // window before their recorders go.
  TRecorders* recorders_ = nullptr;
  std::unique_ptr<TfrmRemarkList> window_;
  std::vector<std::string> shownCasts_;
  TDateTime today_ = 0;
  // Counted up before use, so the first favourite gets 101. A test that needs a key sorting ahead
  // of the others picks one of 100 or less.
  std::int32_t nextFavoriteId_ = 100;
};

// The grid updates its rows in place instead of filling itself anew from the store. Rows that
// remain keep their order and selection, and a new favourite goes to the end whatever its key.
TEST_F(RemarkListTest, ARowDeletedElsewhereLeavesTheOthersInPlaceAndNewOnesComeLast) {
  Favorite("Tatort");
  TFav& krimi = Favorite("Polizeiruf 110");
  Favorite("Sportschau");
  TfrmRemarkList& window = Window();
  EXPECT_THAT(Column(*window.lstFav, 3), ElementsAre("Tatort", "Polizeiruf 110", "Sportschau"));
  // Selects "Sportschau" at row 2. After the deletion above it the same favourite stands at row 1,
  // which the selection check below expects.
  Select(*window.lstFav, {2});

  ASSERT_TRUE(remarks_.DeleteFavorite(&krimi, false, 0, false));
  // A key below the others': the store's list order would put it first.
  auto* fresh = new TFav;
  fresh->Name = fresh->SearchText = "Weltspiegel";
  fresh->Id = 50;
  ASSERT_TRUE(remarks_.AddFavorite(fresh));
  // The store was changed behind the window's back; this message is what makes it compare its rows
  // with the store.
  window.WindowProc(WM_QV_FAVORITESCHANGED, 4, -1);

  EXPECT_THAT(Column(*window.lstFav, 3), ElementsAre("Tatort", "Sportschau", "Weltspiegel"));
  // The number column is counted afresh, without a gap where the deleted row was.
  EXPECT_THAT(Column(*window.lstFav, colNumber), ElementsAre("1", "2", "3"));
  EXPECT_THAT(window.lstFav->SelectedRows(), ElementsAre(1)) << "the selection stays on its favourite";
  // Spare holds the favourite's row in the grid. Store order and row order differ here, since the
  // favourite with key 50 comes first in the store but stands in row 2, so a Spare left over from
  // before would point at another favourite's row.
  for (int i = 0; i < remarks_.Favorites.GetCount(); ++i) {
    const TFav& fav = *remarks_.Favorites.GetItem(i);
    EXPECT_EQ(window.lstFav->Model.Row(fav.Spare).Key, fav.Id);
  }
  EXPECT_EQ(window.labFavCount->text().toStdString(), "3 Einträge");
}

// Zero takes the plural as well, so the singular hangs on exactly 1 and not on "fewer than two".
TEST_F(RemarkListTest, TheCountLineSaysEintragForOneAndEintraegeOtherwise) {
  TfrmRemarkList& window = Window();
  EXPECT_EQ(window.labRemCount->text().toStdString(), "0 Einträge");
  Reminder("Tagesschau", 1, today_ + 1 + 20 * Hour);
  window.WindowProc(WM_QV_REMINDERSCHANGED, 2, -1);
  EXPECT_EQ(window.labRemCount->text().toStdString(), "1 Eintrag");
  Reminder("Tagesthemen", 1, today_ + 1 + 22 * Hour);
  window.WindowProc(WM_QV_REMINDERSCHANGED, 2, -1);
  EXPECT_EQ(window.labRemCount->text().toStdString(), "2 Einträge");
}

// Both favourites own one reminder and one recording; only their Remind and Record switches
// differ. The empty cells of the second thus come from the switches and not from a lack of marks.
TEST_F(RemarkListTest, PlannedCountsShowOnlyWhileTheFavouritePlansThatKind) {
  TFav& on = Favorite("Tatort", true, true);
  TFav& off = Favorite("Krimi", false, false);
  for (TFav* fav : {&on, &off}) {
    // An hour apart for the two favourites, so their marks do not fall on the same broadcast time.
    Reminder(fav->Name, 1, today_ + 2 + (fav == &on ? 20 : 21) * Hour, fav);
    Recording(fav->Name, 2, today_ + 3 + (fav == &on ? 20 : 21) * Hour, fav);
  }
  TfrmRemarkList& window = Window();
  for (const TMarkGridRow& row : window.lstFav->Model.Rows()) {
    const bool planning = row.Cells[3].Text == "Tatort";
    EXPECT_EQ(row.Cells[colFavRemind].Text, planning ? "1" : "") << row.Cells[3].Text;
    EXPECT_EQ(row.Cells[colFavRecord].Text, planning ? "1" : "") << row.Cells[3].Text;
    // An image of -1 leaves the cell without a picture.
    EXPECT_EQ(row.Cells[colFavRemind].Image, planning ? 1 : -1);
  }
}

// The day words go by calendar day, not by hours passed: 08:00 yesterday seen from 20:00 today is
// 36 hours back and still "gestern". A date of 0 means there is none and gives the dashes.
TEST_F(RemarkListTest, DatesOfTodayAndYesterdayUseTheDayWords) {
  EXPECT_EQ(FavoriteDateText(0, today_), " --");
  EXPECT_EQ(FavoriteDateText(today_ + 8 * Hour, today_ + 20 * Hour), "heute");
  EXPECT_EQ(FavoriteDateText(today_ - 1 + 8 * Hour, today_ + 20 * Hour), "gestern");
  EXPECT_EQ(FavoriteDateText(46300 + 8.5 * Hour, today_), FormatDateTime("dd.mm.yyyy  hh\":\"nn", 46300 + 8.5 * Hour));
  // The time of day in the second argument does not count: 01:00 tomorrow gives the same label as
  // midnight tomorrow.
  EXPECT_EQ(FormatDayLabel(today_, today_ + 1 + Hour), "morgen " + FormatDateTime("ddddd", today_ + 1));
  EXPECT_EQ(FormatDayLabel(today_, today_ + 5), FormatDateTime("dddd ddddd", today_ + 5));
}

// Three favourites take two answers. Yes to the first question deletes the first favourite, then
// comes the offer to delete all the rest; Yes to that lets the others go without a further
// question.
TEST_F(RemarkListTest, YesAndYesToAllDeletesEverySelectedFavouriteWithItsMarks) {
  TfrmRemarkList& window = ThreeSelectedFavoritesWithReminders();
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ModalResult = mrYes;
  });
  window.btnFavDel->click();
  ASSERT_EQ(questions.size(), 2u) << "the first favourite's question, then the one for all";
  // The second question must be the text of the offer for all, not another favourite's own
  // question.
  EXPECT_EQ(questions[1], language_.GetText(114090400));
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0);
  EXPECT_EQ(remarks_.Reminders.GetCount(), 0);
}

// Cancel applies to the whole run: the favourite asked about stays too, with its reminder, and the
// other two are not asked about.
TEST_F(RemarkListTest, CancelAtTheFirstQuestionStopsTheDeletion) {
  TfrmRemarkList& window = ThreeSelectedFavoritesWithReminders();
  Answerer<TfrmQuestion> answer([](TfrmQuestion& question) { question.ModalResult = mrCancel; });
  window.btnFavDel->click();
  EXPECT_EQ(answer.Count, 1);
  EXPECT_EQ(remarks_.Favorites.GetCount(), 3);
  EXPECT_EQ(remarks_.Reminders.GetCount(), 3);
}

// The favourite without marks stands in the first row and is deleted without a question. The other
// two are then each asked about on their own, because the offer for all is no longer made.
TEST_F(RemarkListTest, AFavouriteWithoutMarksGoesUnaskedAndEndsTheOfferForAll) {
  Favorite("Aaa ohne Marken");
  for (const char* text : {"Bbb", "Ccc"}) {
    TFav& fav = Favorite(text);
    Reminder(text, 1, today_ + 2 + 20 * Hour + remarks_.Reminders.GetCount() * Hour, &fav);
  }
  TfrmRemarkList& window = Window();
  Select(*window.lstFav, {0, 1, 2});
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ModalResult = mrYes;
  });
  window.btnFavDel->click();
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0);
  EXPECT_EQ(questions.size(), 2u) << "one question for each favourite with marks";
  // Two questions would also be the count with the offer for all, so only their texts tell the two
  // courses apart.
  for (const std::string& question : questions) EXPECT_NE(question, language_.GetText(114090400));
}

// recorders_ is null here, so planned recordings alone decide whether the page's button and the
// button to delete a favourite's recordings show.
TEST_F(RemarkListTest, TheRecordingsPageOnlyWithPlannedRecordingsOrARecorder) {
  Favorite("Tatort");
  {
    TfrmRemarkList& window = Window();
    // ShowPage opens the window. Without that, isVisible() would be false for its buttons whatever
    // the window decided about them.
    window.ShowPage(1);
    EXPECT_FALSE(window.btnRec->isVisible());
    EXPECT_FALSE(window.btnFavDelRecrd->isVisible());
  }
  // The second half needs a window that is built after the recording exists, so the first one is
  // thrown away.
  window_.reset();
  Recording("Tatort", 1, today_ + 1 + 20 * Hour);
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  EXPECT_TRUE(window.btnRec->isVisible());
  // ShowPage picks the page only when it opens the window; to change the page of an open one,
  // tests use SetPage or click the page's button.
  window.ShowPage(3);
  EXPECT_EQ(window.Page(), 1) << "a visible window keeps its page";
}

// The reminder is made first but starts a day later, so finding the recording on top shows the
// order by start and not by making or by kind.
TEST_F(RemarkListTest, TheConnectionListShowsThePlannedMarksByStartAndOpensTheirBroadcasts) {
  TFav& fav = Favorite("Tatort", true, true);
  Reminder("Tatort: Spätzle", 2, today_ + 2 + 20.25 * Hour, &fav);
  Recording("Tatort: Borowski", 1, today_ + 1 + 20.25 * Hour, &fav);
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  // In this mode the list holds the favourite's reminders and recordings together. The choice is
  // kept in the settings, which the last check reads.
  window.SetConnectionMode(2);
  Select(*window.lstFav, {0});
  ASSERT_EQ(window.lstConn->Items().size(), 2u);
  EXPECT_EQ(window.lstConn->Items()[0].Title, "Tatort: Borowski");
  EXPECT_FALSE(window.lstConn->Items()[0].Reminder);
  window.lstConn->selectAll();
  window.ShowConnectionCasts();
  // Both titles come without " / Tatort": from this list the broadcast is shown without its
  // favourite, unlike from the reminders page.
  EXPECT_THAT(shownCasts_, ElementsAre("Tatort: Borowski", "Tatort: Spätzle"));

  // The planner drops the recording: the next recordings message rebuilds the list.
  remarks_.RemoveRecord(remarks_.Recordings.GetItem(0));
  window.WindowProc(WM_QV_RECORDINGSCHANGED, 4, -1);
  ASSERT_EQ(window.lstConn->Items().size(), 1u);
  EXPECT_TRUE(window.lstConn->Items()[0].Reminder);
  EXPECT_EQ(settings_.RemindListValue69, 2);
}

TEST_F(RemarkListTest, DetailOfAReminderNamesItsFavourite) {
  TFav& fav = Favorite("Tatort");
  Reminder("Tatort: Spätzle", 2, today_ + 2 + 20.25 * Hour, &fav);
  TfrmRemarkList& window = Window();
  window.ShowPage(2);
  Select(*window.lstRem, {0});
  window.btnRemView->click();
  EXPECT_THAT(shownCasts_, ElementsAre("Tatort: Spätzle / Tatort"));
}

// Key by key through one window, each step building on the selection the previous one left.
TEST_F(RemarkListTest, KeysOfTheFavouritesPage) {
  Favorite("Tatort");
  Favorite("Sportschau");
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  // The event goes straight to the grid and is handled before sendEvent returns, so the effect can
  // be checked on the next line and the window need not be the active one.
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window.lstFav, &event);
  };
  window.lstFav->setFocus();
  press(Qt::Key_Down);
  EXPECT_EQ(window.lstFav->SelectedRows().size(), 1u) << "a first row is chosen for the arrows";
  press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_THAT(window.lstFav->SelectedRows(), ElementsAre(0, 1));
  // Deleting works for several favourites at once, while deleting the planned reminders needs
  // exactly one selected.
  EXPECT_TRUE(window.btnFavDel->isEnabled());
  EXPECT_FALSE(window.btnFavDelRems->isEnabled()) << "only for one favourite";
  // No Answerer is ready in this test, so the deletion has to run through without opening a
  // question.
  press(Qt::Key_Delete);
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0) << "favourites without marks go unasked";
  press(Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// The planner's cleanup deletes a reminder while the user has its dialog or its question open:
// the window gives up on it cleanly and touches nothing else (AddressSanitizer reports a use of
// the freed reminder otherwise).
TEST_F(RemarkListTest, AReminderThePlannerDeletesWhileItsDialogIsOpenIsLeftAlone) {
  // deleted makes the planner remove the reminder while the modal window is open; question picks
  // which of the two modal windows that is.
  struct TCase {
    bool deleted;
    bool question;  // "Löschen" instead of "Vorlaufzeit"
  };
  // The first run deletes nothing and shows what confirming the dialog normally does; the other
  // two take the reminder away under the dialog and under the question.
  for (const TCase& c : {TCase{false, false}, TCase{true, false}, TCase{true, true}}) {
    TFav& fav = Favorite("Tatort");
    // Only the Id is kept, as the reminder itself may be freed during the run. The favourite is
    // not deleted, so its reference stays good for the check near the end.
    const std::int32_t id = Reminder("Tatort", 1, today_ + 2 + 20 * Hour, &fav).Id;
    const TDateTime start = today_ + 2 + 20 * Hour;
    settings_.RemindTimeChoice = 0;
    TfrmRemarkList& window = Window();
    ASSERT_TRUE(ShowActive(window));
    window.ShowPage(2);
    window.WindowProc(WM_QV_REMINDERSCHANGED, 2, -1);
    UserClick(*window.lstRem->viewport(), window.lstRem->visualRect(window.lstRem->Model.index(0, 1)).center());
    ASSERT_EQ(window.lstRem->SelectedRows().size(), 1u);
    // Deletes from a second thread under the reminders and favourites locks, as the planner does.
    // The GUI thread waits in join(), so a window that kept one of these locks while its dialog is
    // open would bring both threads to a stop.
    const auto cleanUp = [&] {
      std::thread planner([&] {
        const TMarkLocks locks(mlReminders | mlFavorites);
        remarks_.DeleteReminderLocal(remarks_.Reminders.Find(id, nullptr));
      });
      planner.join();
    };
    TSpeedButton97& button = c.question ? *window.btnRemDel : *window.btnRemSetup;
    ASSERT_TRUE(button.isEnabled());
    const int shown = CountModalWindows([&] { UserClick(button, button.rect().center()); },
                                        [&](QWidget& modal) {
                                          // Before the answer is given, so the window comes back
                                          // from its dialog with a reminder that is already gone.
                                          if (c.deleted) cleanUp();
                                          if (auto* question = dynamic_cast<TfrmQuestion*>(&modal)) {
                                            question->ModalResult = mrYes;
                                            return;
                                          }
                                          // The cast to a reference throws if another window turns
                                          // up, so an unexpected dialog fails the test instead of
                                          // being clicked.
                                          auto& dialog = dynamic_cast<TfrmSetRemindTime&>(modal);
                                          UserClick(*dialog.btnOK, dialog.btnOK->rect().center());
                                        });
    EXPECT_EQ(shown, 1) << c.deleted << c.question;
    if (c.deleted) {
      EXPECT_EQ(remarks_.Reminders.GetCount(), 0);
      EXPECT_EQ(settings_.RemindTimeChoice, 0) << "a choice for a reminder that went is no default";
    } else {
      ASSERT_EQ(remarks_.Reminders.GetCount(), 1);
      // Confirming without a change keeps the due time at five minutes before the start; the
      // tolerance only allows for rounding.
      EXPECT_NEAR(remarks_.Reminders.GetItem(0)->DueTime, start - 5.0 / 1440, 1e-9);
      EXPECT_EQ(settings_.RemindTimeChoice, 3) << "the reminder's own lead, 5 minutes, confirmed";
    }
    if (c.question) {
      EXPECT_EQ(fav.Remind, 0) << "Yes stops the favourite's reminders";
    }
    // The window is closed before the marks it shows are cleared, and the next case starts with an
    // empty store and a new window.
    window_.reset();
    remarks_.Clear();
  }
}

// Each list's menu opens on a right-click on a row and by the menu key at the current row.
TEST_F(RemarkListTest, EachListsMenuOpensByRightClickAndByTheMenuKey) {
  TFav& fav = Favorite("Tatort", true, true);
  Favorite("Sportschau");
  Reminder("Tatort: Spätzle", 2, today_ + 2 + 20.25 * Hour, &fav);
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  window.SetConnectionMode(2);
  ASSERT_TRUE(ShowActive(window));
  // The clicks are aimed at the window, so the centre of a list's item is carried over from the
  // coordinates of the list's viewport.
  const auto rowPoint = [&](QAbstractItemView& list, const QRect& item) {
    return list.viewport()->mapTo(&window, item.center());
  };
  const auto favoriteRow = [&](int row) {
    return rowPoint(*window.lstFav, window.lstFav->visualRect(window.lstFav->Model.index(row, 3)));
  };

  UserRightClick(window, favoriteRow(0));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.popFav);
  EXPECT_THAT(MenuEntries(*menu),
              ElementsAre("Bearbeiten", "Neu", "Löschen", "Geplante Erinnerungen löschen", "Export"));
  EXPECT_THAT(window.lstFav->SelectedRows(), ElementsAre(0)) << "the right-click chose the row";
  menu->close();

  // The connection list of the chosen favourite: its entry opens the broadcast.
  ASSERT_EQ(window.lstConn->count(), 1);
  // The right-click on "Tatort" also chose it, which is what filled this list with its one
  // reminder.
  UserRightClick(window, rowPoint(*window.lstConn, window.lstConn->visualItemRect(window.lstConn->item(0))));
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.mnuFavSplitt);
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Sendung anzeigen"));
  EXPECT_THAT(shownCasts_, ElementsAre("Tatort: Spätzle"));

  window.lstFav->setFocus();
  // Row 1 becomes the current row, while the right-click above was on row 0: a menu that still
  // went by the last mouse position would open too high.
  window.lstFav->setCurrentIndex(window.lstFav->Model.index(1, 3));
  ASSERT_TRUE(UserMenuKey());
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.popFav);
  // At the current row (the screen's edge may move the menu sideways).
  const QRect current = window.lstFav->visualRect(window.lstFav->currentIndex());
  const int top = window.lstFav->viewport()->mapToGlobal(current.topLeft()).y();
  // The menu's top edge has to lie within the height of the current row.
  EXPECT_GE(menu->pos().y(), top);
  EXPECT_LT(menu->pos().y(), top + current.height());
  menu->close();

  // SetPage, because ShowPage would leave the visible window on the favourites page.
  window.SetPage(2);
  UserRightClick(window, rowPoint(*window.lstRem, window.lstRem->visualRect(window.lstRem->Model.index(0, 3))));
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.popRem);
  EXPECT_THAT(MenuEntries(*menu), ElementsAre("Sendung anzeigen", "Vorlaufzeit", "Löschen", "Erinnerungston wählen"));
  menu->close();
}

// The recordings page's menu of the recorders: their names are the user's, so an "&" in one is
// a character and a long one is cut; a recorder without a list of its own is offered greyed.
TEST_F(RemarkListTest, TheRecordersMenuShowsTheirNamesAsWritten) {
  // Lives in the test, not in the fixture, so the window that uses it has to be closed before the
  // test returns.
  TRecorders recorders;
  recorders.RecordersIniPath = folder_.Path() + "/recorders.ini";
  // Far beyond what fits: the entry keeps 57 characters and three dots, 60 in all.
  const std::string longName(1000, 'R');
  for (const auto& [id, name, ownList] : {std::tuple{101, std::string("Tom & Jerry"), true}, std::tuple{102, longName, false}}) {
    recorders.WireRecorder(std::make_unique<test::TScriptedRecorder>(id, name))->ShowsOwnRecordings = ownList;
    recorders.ActivateRecorder(id);
  }
  recorders_ = &recorders;
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  ASSERT_TRUE(ShowActive(window));
  UserClick(*window.btnGoRecords, window.btnGoRecords->rect().center());
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.mnuRecGo);
  // Qt takes a single "&" in a menu text as the mark of a shortcut letter and drops it, so the
  // name only reads like this if the window has escaped it.
  EXPECT_THAT(MenuEntries(*menu), ElementsAre("Tom & Jerry", QString::fromStdString(longName.substr(0, 57) + "...")));
  EXPECT_TRUE(menu->actions()[0]->isEnabled());
  EXPECT_FALSE(menu->actions()[1]->isEnabled());
  const QImage picture = RenderWidget(*menu);
  SaveSnapshot(picture, "marks_list_recorders_menu");
  EXPECT_LT(picture.width(), 700) << "the long name stretches the menu";
  menu->close();
  // The window holds a pointer to the local recorders and must go before they do.
  window_.reset();
}

// The menus' entries show the pictures of the shared popup list: here each index has a colour
// of its own, which the open menu shows beside the entry.
TEST_F(RemarkListTest, TheMenusShowTheirEntriesPictures) {
  // Hues 25 degrees apart, so index 3 gives 75 and 12 gives 300. Indexes above 14 would pass the
  // 359 a hue may have.
  const auto colourOf = [](int Index) { return QColor::fromHsv(Index * 25, 255, 220); };
  // Set before Window() builds the menus. Actions without the index property are left alone, so
  // their icons stay null.
  MarkServices().ApplyMenuImages = [colourOf](QMenu& Menu) {
    for (QAction* action : Menu.actions()) {
      const QVariant index = action->property(PopupImageIndexProperty);
      if (!index.isValid()) continue;
      QPixmap picture(20, 16);
      picture.fill(colourOf(index.toInt()));
      action->setIcon(QIcon(picture));
    }
  };
  Reminder("Tatort", 2, today_ + 2 + 20.25 * Hour);
  TfrmRemarkList& window = Window();
  window.ShowPage(2);
  ASSERT_TRUE(ShowActive(window));
  TMarkGrid& grid = *window.lstRem;
  UserRightClick(*grid.viewport(), grid.visualRect(grid.Model.index(0, 3)).center());
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.popRem);
  const QImage shown = RenderWidget(*menu);
  SaveSnapshot(shown, "remark_list_reminder_menu");
  struct TEntry {
    const QAction* action;
    int picture;  // -1: none
  };
  // The last entry has no picture and is the counter-check: its icon must be null and no colour
  // may be found beside it.
  for (const TEntry& e : {TEntry{window.popRemDatShow, 3}, TEntry{window.mnuRemSetup, 0}, TEntry{window.mnuRemDelete, 12},
                          TEntry{window.mnuSetSound, -1}}) {
    const QRect row = menu->actionGeometry(const_cast<QAction*>(e.action));
    bool coloured = false;
    // Looks along the middle of the entry's first 40 pixels, which is enough to meet the 20 pixel
    // wide picture wherever the style puts it.
    for (int x = row.left(); x < row.left() + 40 && !coloured; ++x)
      coloured = e.picture >= 0 && shown.pixel(x, row.center().y()) == colourOf(e.picture).rgb();
    EXPECT_EQ(coloured, e.picture >= 0) << e.action->text().toStdString();
    EXPECT_EQ(e.action->icon().isNull(), e.picture < 0) << e.action->text().toStdString();
  }
  menu->close();
  // The menus of the other two pages were not opened here, so their pictures must already be set
  // beforehand.
  for (const QAction* action : {window.mnuFavSetup, window.mnuFavNew, window.mnuFavDelete, window.popRecShowDat,
                                window.mnuRecDel})
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
}

// Opened over the main window, as by its button, the list has the keys at once: Escape closes
// the list, not the window below.
TEST_F(RemarkListTest, TheOpenedListTakesTheKeys) {
  Favorite("Tatort");
  QWidget below;
  below.resize(300, 200);
  ASSERT_TRUE(ShowActive(below));
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  // The window system makes a window active with some delay; without the wait the key could still
  // go to the window below.
  ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &window; }));
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(below.isVisible());
}

// A header caption cut by its narrow column shows whole as the tip over it.
TEST_F(RemarkListTest, TheHeadersShowTheirWholeCaptionsAsTips) {
  Favorite("Tatort");
  TfrmRemarkList& window = Window();
  int cut = 0;
  // The recordings page is only offered with a planned recording, and the loop below clicks its
  // button.
  Recording("Tatort", 1, today_ + 2 + 20 * Hour);
  window.ShowPage(1);
  ASSERT_TRUE(ShowActive(window));
  for (const auto& [page, grid] : {std::pair{window.btnFav, window.lstFav}, std::pair{window.btnRem, window.lstRem},
                                   std::pair{window.btnRec, window.lstRec}}) {
    UserClick(*page, page->rect().center());
    ASSERT_TRUE(grid->isVisible());
    QHeaderView& header = *grid->horizontalHeader();
    // Starts after the first column; hidden columns and those without a caption are passed over,
    // as they have no tip to compare.
    for (int column = 1; column < header.count(); ++column) {
      const std::string& caption = grid->Model.Columns()[static_cast<std::size_t>(column)].Header;
      if (header.isSectionHidden(column) || caption.empty()) continue;
      const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
      // A tooltip event as Qt sends it when the mouse rests over the middle of the section: the
      // place in the viewport and the same place on the screen.
      QHelpEvent hover(QEvent::ToolTip, at, header.viewport()->mapToGlobal(at));
      QApplication::sendEvent(header.viewport(), &hover);
      EXPECT_EQ(QToolTip::text().toStdString(), caption) << column;
      // Counts the captions wider than their section. If none were cut, the tips would be tested
      // only where nobody needs them.
      cut += header.fontMetrics().horizontalAdvance(QString::fromStdString(caption)) > header.sectionSize(column);
      QToolTip::hideText();
    }
  }
  EXPECT_GT(cut, 0) << "some captions are wider than their columns";
}

// A click moves the current row: the black focus line goes with it and marks the cell clicked
// only; the row left keeps none.
TEST_F(RemarkListTest, TheFocusLineMarksTheClickedCellOnly) {
  // Three reminders at 20:00, 21:00 and 22:00, so there is a row between the two that are clicked.
  for (int i = 0; i < 3; ++i) Reminder("Sendung " + std::to_string(i), 1, today_ + 2 + (20 + i) * Hour);
  TfrmRemarkList& window = Window();
  window.ShowPage(2);
  ASSERT_TRUE(ShowActive(window));
  ASSERT_TRUE(window.lstRem->isVisible());
  TMarkGrid& grid = *window.lstRem;
  const auto cell = [&](int Row, int Column) { return grid.visualRect(grid.Model.index(Row, Column)); };
  // The black pixels on a cell's inner top line, where only the focus frame draws.
  const auto focusLine = [](const QImage& Picture, const QRect& Cell) {
    int black = 0;
    for (int x = Cell.left() + 10; x < Cell.right() - 10; ++x) black += SamplePixel(Picture, x, Cell.top() + 1) == clBlack;
    return black;
  };
  // The first click puts the focus line at row 0, column 3; the second must take it away from
  // there and draw it at row 2, column 4.
  UserClick(*grid.viewport(), cell(0, 3).center());
  UserClick(*grid.viewport(), cell(2, 4).center());
  ASSERT_EQ(grid.SelectedRows(), std::vector<int>{2});
  const QImage shown = RenderWidget(*grid.viewport());
  SaveSnapshot(RenderWidget(window), "remark_list_focus");
  // Nine cells are looked at, and only the one clicked last may have black on that line. Its
  // neighbours in row 2 are selected too, so a frame around the whole row would fail.
  for (int row = 0; row < 3; ++row)
    for (const int column : {3, 4, 5})
      EXPECT_EQ(focusLine(shown, cell(row, column)) > 0, row == 2 && column == 4) << row << " " << column;
}

// The window's top, left edge and command strip are drawn from the skin's frame picture, and its
// alarm switch shows its bell.
TEST_F(RemarkListTest, TheFrameComesFromTheSkinsFramePicture) {
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  ASSERT_TRUE(ShowActive(window));
  const QImage picture = RenderWidget(window);
  SaveSnapshot(picture, "remark_list_frame");
  const TColor face = skin_.ColFace;
  for (const char* name : {"skfTop", "skfLeft", "skfBtn", "skfBtnS"}) {
    auto* piece = window.findChild<TSkinFrame*>(name);
    ASSERT_NE(piece, nullptr) << name;
    ASSERT_TRUE(piece->isVisible()) << name;
    EXPECT_EQ(piece->ImageName(), "FrameBackground") << name;
    // Drawn on its own, so neither buttons lying over the piece nor the rest of the window add to
    // the count.
    const QImage own = RenderWidget(*piece);
    ASSERT_FALSE(own.isNull()) << name;
    int plain = 0;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) plain += SamplePixel(own, x, y) == face;
    // Some pixels of the picture may happen to have the plain face colour; fewer than half of them
    // is taken as proof that the picture is there.
    EXPECT_LT(plain, own.width() * own.height() / 2) << name << " shows the picture, not the plain face";
  }
  const TSpeedButton97& alarm = *window.btnRemindOnOff;
  // The button's rectangle in the coordinates of the window, since the bell is looked for in the
  // picture of the whole window.
  const QRect area(alarm.mapTo(&window, QPoint(0, 0)), alarm.size());
  int bell = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) bell += SamplePixel(picture, x, y) == skin_.ColTextStd;
  EXPECT_GT(bell, 10) << "the bell's outline";
}

// Demo marks as a user has them, each page drawn.
TEST_F(RemarkListTest, EveryPageOnDemoMarks) {
  // The favourites differ in the fields their rows show: a time window, a channel list, a search
  // in descriptions, inexact titles, and dates of today and yesterday.
  TFav& tatort = Favorite("Tatort", true, true);
  tatort.LastPlanned = today_ + 10 * Hour;
  TFav& sport = Favorite("Sportschau", true, false);
  sport.UseTimeWindow = 1;
  sport.WindowFrom = 18 * Hour;
  sport.WindowTo = 20 * Hour;
  sport.Modified = today_ - 1 + 12 * Hour;
  TFav& doku = Favorite("Terra X", false, true);
  doku.ExactTitle = 0;
  doku.SearchDescriptions = 1;
  doku.Channels = std::make_unique<TIntObjList>();
  doku.Channels->Add(2);
  Favorite("Wetter*", true, false).ExactTitle = 0;
  Reminder("Tatort: Spätzle", 1, today_ + 2 + 20.25 * Hour, &tatort);
  Reminder("Tatort: Borowski und der Wiedergänger", 2, today_ + 1 + 20.25 * Hour, &tatort);
  Reminder("Sportschau", 1, today_ + 18 * Hour, &sport);
  Reminder("Tagesschau", 1, today_ + 20 * Hour);
  // One recording still waits for its transfer after a first attempt, one is simply planned, and
  // one from yesterday has failed with an error text. The changes go into the stored records
  // before the window is built.
  TRec& pending = Recording("Tatort: Borowski und der Wiedergänger", 2, today_ + 1 + 20.25 * Hour, &tatort);
  pending.TransferState = 1;
  pending.Attempts = 1;
  Recording("Terra X: Eiszeit", 3, today_ + 3 + 19.25 * Hour, &doku);
  TRec& failed = Recording("Terra X: Vulkane", 3, today_ - 1 + 19.25 * Hour, &doku);
  failed.ResultCode = 281005009;
  failed.Text1 = "Sender fehlt";
  TfrmRemarkList& window = Window();
  window.ShowPage(1);
  window.SetConnectionMode(2);
  window.resize(1100, 560);
  // Finds the row by its name, so the choice does not depend on the order of the rows.
  for (int row = 0; row < window.lstFav->Model.RowCount(); ++row)
    if (window.lstFav->Model.Row(row).Cells[3].Text == "Tatort") Select(*window.lstFav, {row});
  window.WindowProc(WM_QV_RECORDINGSCHANGED, 8, -1);
  const struct {
    std::uint8_t page;
    const char* name;
  } pages[] = {{1, "remark_list_favorites"}, {2, "remark_list_reminders"}, {3, "remark_list_recordings"}};
  for (const auto& page : pages) {
    // The same window is taken through all three pages, and each is saved as a snapshot under its
    // own name.
    window.SetPage(page.page);
    if (page.page == 2) Select(*window.lstRem, {1});
    const QImage image = RenderWidget(window);
    SaveSnapshot(image, page.name);
    EXPECT_FALSE(image.isNull());
  }
  EXPECT_EQ(window.labRecCount->text().toStdString(), "3 Einträge");
  // The recorder's own error text must reach the user in the state column, not only the error
  // picture.
  EXPECT_THAT(Column(*window.lstRec, 9), ::testing::Contains(::testing::HasSubstr("Sender fehlt")));
}

}  // namespace
}  // namespace qv
