/*
 * Drives the favourite dialog through its controls and checks what it writes. Execute loads a TFav
 * into the controls and, on OK, writes the choices back to it and to the settings. Actions are
 * queued with WhileShown before the call that blocks; a window opened from inside the dialog, the
 * question or the channel picker, needs its own action queued before the click that opens it.
 */
#include "recording/markdialogs/frm_fav_insert.h"

#include <cmath>

#include "platform/gui/testing/user_input.h"
#include "recording/markdialogs/frm_small_channel_selection.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "recording/marks/fav.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

// TDateTime counts days, so a time multiplied by 1440 is minutes; rounding takes up the error of
// the fraction, 23:50 giving 1430.
int Minutes(TDateTime time) { return static_cast<int>(std::lround(time * 1440)); }

class FavDialog : public MarkDialogTest {
protected:
  // Times are fractions of a day: 20.0 / 24 is 20:00 and 23.5 / 24 is 23:30. UseTimeWindow stays
  // as TFav sets it, off.
  FavDialog() {
    fav_.SearchText = "Tatort";
    fav_.ExactTitle = 1;
    fav_.Remind = 1;
    fav_.WindowFrom = 20.0 / 24;
    fav_.WindowTo = 23.5 / 24;
  }
  TFav fav_;
};

TEST_F(FavDialog, TakesTheSearchTextAsNameAndWritesBackOnOk) {
  settings_.FavInsertOption = true;
  TfrmFavInsert dialog;
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    EXPECT_EQ(d.labName->text().toStdString(), "Tatort");
    EXPECT_TRUE(d.ediName->isHidden()) << "the name is edited only after btnChange";
    EXPECT_TRUE(d.btnChannelsAll->Down());
    EXPECT_EQ(d.TimeFrom->EditText(), "20:00");
    EXPECT_TRUE(d.btnSpezialTime->isEnabled());
    EXPECT_FALSE(d.TimeFrom->isEnabled()) << "no time window asked for";
    d.btnSearchDescr->click();
    EXPECT_FALSE(d.btnAbsMatch->Down()) << "exact match and descriptions exclude each other";
    d.btnSpezialTime->click();
    EXPECT_TRUE(d.TimeTo->isEnabled());
    d.TimeTo->setCursorPosition(0);
    // Each part is limited on its own: 27 becomes 23, and 80 becomes 50, not 59.
    d.TimeTo->SetEditText("27:80");
    EXPECT_EQ(d.TimeTo->EditText(), "23:50") << "repaired as typed";
    d.btnChangeClick();
    d.ediName->setText("  Sonntagskrimi ");
    SaveSnapshot(RenderWidget(d), "fav_insert_expanded");
    d.btnOK->click();
  });
  ASSERT_TRUE(dialog.Execute(&fav_));
  EXPECT_EQ(fav_.Name, "Sonntagskrimi");
  EXPECT_EQ(fav_.SearchText, "Tatort");
  EXPECT_EQ(fav_.SearchDescriptions, 1);
  EXPECT_EQ(fav_.ExactTitle, 0);
  EXPECT_EQ(fav_.UseTimeWindow, 1);
  EXPECT_EQ(Minutes(fav_.WindowTo), 23 * 60 + 50);
  EXPECT_GT(fav_.Modified, 0);
  EXPECT_EQ(fav_.Channels, nullptr);
  // The next new favourite starts with these choices.
  EXPECT_TRUE(settings_.FavDefaultOption31);
  EXPECT_FALSE(settings_.FavDefaultOption30);
  EXPECT_TRUE(settings_.FavDefaultOption58);
  EXPECT_TRUE(settings_.FavDefaultOption57);
  EXPECT_EQ(Minutes(settings_.FavDefaultTo), 23 * 60 + 50);
  EXPECT_TRUE(settings_.FavInsertOption);
}

TEST_F(FavDialog, NoAutomaticMarkMeansNoTimeWindow) {
  fav_.UseTimeWindow = 1;
  TfrmFavInsert dialog;
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    // The fixture has the reminder on, so this click releases it and takes the time window with
    // it.
    d.btnAutoRemind->click();
    EXPECT_FALSE(d.btnSpezialTime->isEnabled());
    EXPECT_FALSE(d.TimeFrom->isEnabled());
    d.btnOK->click();
  });
  ASSERT_TRUE(dialog.Execute(&fav_));
  EXPECT_EQ(fav_.Remind, 0);
  EXPECT_EQ(fav_.UseTimeWindow, 0) << "switched off with both automatic marks off";
  EXPECT_FALSE(settings_.FavDefaultOption57);
}

TEST_F(FavDialog, AnEmptySearchTextRefusesAndWritesNothing) {
  TFav fresh;
  fresh.ExactTitle = 0;
  TfrmFavInsert dialog;
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    EXPECT_FALSE(d.btnOK->isEnabled()) << "neither search text nor name";
    d.ediText->setText("Sportschau");
    EXPECT_FALSE(d.btnOK->isEnabled()) << "still no name";
    d.btnChangeClick();
    d.ediName->setText("Sport");
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.ediText->setText("");
    PressKey(&d, Qt::Key_Return);
    EXPECT_EQ(d.ModalResult, mrNone) << "OK is disabled";
    // Set past the disabled button to end the dialog with OK; Execute must still refuse the empty
    // search text and leave favourite and defaults alone.
    d.ModalResult = mrOk;
  });
  EXPECT_FALSE(dialog.Execute(&fresh));
  EXPECT_EQ(fresh.SearchText, "");
  EXPECT_EQ(fresh.Name, "");
  EXPECT_EQ(fresh.Modified, 0);
  EXPECT_FALSE(settings_.FavDefaultOption31);
  // No action is queued here, so null has to return without opening a window that nothing would
  // close.
  EXPECT_FALSE(dialog.Execute(nullptr));
}

TEST_F(FavDialog, APlusWithExactMatchAsksAndCancelStaysInTheDialog) {
  fav_.SearchText = "Krimi+Tatort";
  struct Case {
    TMsgDlgBtn answer;
    bool closes;
    std::uint8_t exact;
  };
  // Cancel keeps the dialog open with exact match on, Yes closes it with exact match off, No
  // closes it with exact match kept.
  for (const Case& c : {Case{mbCancel, false, 1}, Case{mbYes, true, 0}, Case{mbNo, true, 1}}) {
    // The Yes round leaves 0 behind, so each round sets it anew.
    fav_.ExactTitle = 1;
    TfrmFavInsert dialog;
    WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
      WhileShown<TfrmQuestion>([&](TfrmQuestion& question) {
        SaveSnapshot(RenderWidget(question), "fav_insert_plus_question");
        question.ModalResult = c.answer == mbYes ? mrYes : c.answer == mbNo ? mrNo : mrCancel;
      });
      // Returns only after the question is answered, so ModalResult can be read on the next line.
      d.btnOK->click();
      EXPECT_EQ(d.ModalResult == mrOk, c.closes) << c.answer;
      // Ends the dialog in the Cancel round too, which is why Execute gives true in all three.
      d.ModalResult = mrOk;
    });
    EXPECT_TRUE(dialog.Execute(&fav_));
    EXPECT_EQ(fav_.ExactTitle, c.exact) << c.answer;
  }
}

// Enter on the search text asks the question of a "+" once; its Escape keeps the dialog open.
TEST_F(FavDialog, EnterOnAPlusAsksOnce) {
  fav_.SearchText = "Krimi+Tatort";
  TfrmFavInsert dialog;
  int questions = 0;
  bool stays = false;
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    // Simulated keys go to the focus of the active window, so activation has to come first.
    ASSERT_TRUE(ProcessEventsUntil([&] { return d.isActiveWindow(); }));
    d.ediText->setFocus();
    questions = CountModalWindows([] { UserKey(Qt::Key_Return); },
                                  [](QWidget& question) {
                                    EXPECT_NE(dynamic_cast<TfrmQuestion*>(&question), nullptr);
                                    UserKey(Qt::Key_Escape);
                                  });
    // Read before the next line ends the dialog; Escape must have closed the question alone.
    stays = d.isVisible() && d.ModalResult == mrNone;
    d.ModalResult = mrCancel;
  });
  EXPECT_FALSE(dialog.Execute(&fav_));
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(stays);
}

TEST_F(FavDialog, ChannelsComeFromThePickerAndTheCollapsedStateIsKept) {
  settings_.FavInsertOption = false;
  TfrmFavInsert dialog;
  EXPECT_FALSE(dialog.Expanded());
  EXPECT_TRUE(dialog.pnlSet->isHidden());
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    SaveSnapshot(RenderWidget(d), "fav_insert_collapsed");
    d.btnDown->click();
    EXPECT_TRUE(d.pnlInfo->isHidden());
    // Once expanded, the lower edge of OK keeps 8 pixels from that of the panel.
    EXPECT_EQ(d.btnOK->y() + d.btnOK->height(), d.pnlWork->height() - 8);
    WhileShown<TfrmSmallChannelSelection>([](TfrmSmallChannelSelection& picker) {
      picker.ChannelBoxAll->ToggleCheck(0);
      picker.ChannelBoxAll->ToggleCheck(1);
      picker.btnOK->click();
    });
    d.btnChannelsSel->click();
    ASSERT_NE(d.WorkChannels(), nullptr);
    // Position 0 means the caption starts with the text and the count of the two ticked rows; more
    // may follow.
    EXPECT_EQ(d.btnChannelsSel->Caption().find(language_.GetText(114300030) + " (2)"), 0u);
    d.btnOK->click();
  });
  ASSERT_TRUE(dialog.Execute(&fav_));
  ASSERT_NE(fav_.Channels, nullptr);
  EXPECT_EQ(fav_.Channels->GetCount(), 2);
  EXPECT_TRUE(settings_.FavInsertOption) << "expanded when confirmed";
}

TEST_F(FavDialog, WithoutAnActiveRecorderTheRecordingChoiceIsHidden) {
  bool active = false;
  MarkServices().HasActiveRecorder = [&] { return active; };
  // The recorder is asked while the dialog is built: active is captured by reference and flipped
  // between the two, so they differ in just that answer.
  TfrmFavInsert without;
  active = true;
  TfrmFavInsert with;
  EXPECT_TRUE(without.btnAutoRecord->isHidden());
  EXPECT_FALSE(with.btnAutoRecord->isHidden());
  // Rows below the recording choice move up by its height when it is hidden.
  for (auto [a, b] : {std::pair<QWidget*, QWidget*>{without.btnSpezialTime, with.btnSpezialTime},
                      {without.TimeFrom, with.TimeFrom}, {without.TimeTo, with.TimeTo}})
    EXPECT_EQ(a->y(), b->y() - TfrmFavInsert::RecordRowHeight) << a->objectName().toStdString();
}


TEST_F(FavDialog, ALongNameIsShortenedWithAnEllipsisToFitItsField) {
  fav_.Name = "Die lange Nacht der Dokumentarfilme aus aller Welt mit Gesprächen und Hintergründen am Sonntag";
  TfrmFavInsert dialog;
  WhileShown<TfrmFavInsert>([&](TfrmFavInsert& d) {
    const QString shown = d.labName->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    // The shown text, dots included, must stay at least 30 pixels narrower than the editor.
    EXPECT_LE(d.labName->fontMetrics().horizontalAdvance(shown), d.ediName->width() - 30);
    EXPECT_EQ(d.ediName->text().toStdString(), fav_.Name) << "the editor keeps the whole name";
    d.btnCancel->click();
  });
  EXPECT_FALSE(dialog.Execute(&fav_));
}

}  // namespace
}  // namespace qv
