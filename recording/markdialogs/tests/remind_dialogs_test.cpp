/*
 * Checks the lead table, the reminder dialog and the sound dialog. The first test calls the two
 * lead functions without a window. A dialog that is run gets its action queued with WhileShown
 * first, because Execute blocks until that action sets a result; the reminder, the settings or the
 * file name are compared afterwards. Times are in days, so leads are written as fractions, such as
 * 10.0 / 24 for ten hours.
 */
#include <filesystem>
#include <fstream>

#include <QApplication>

#include "foundation/time/date_time_utils.h"
#include "platform/gui/testing/user_input.h"
#include "recording/markdialogs/frm_set_remind_time.h"
#include "recording/markdialogs/frm_set_sound.h"
#include "recording/markdialogs/remind_lead.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "recording/marks/rem.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;

TEST(RemindLead, EntriesAndTheBandsOfAnExistingLead) {
  for (const auto& [index, minutes] : {std::pair{0, 0}, {1, 1}, {4, 10}, {7, 45}, {8, 60}, {14, 480}, {15, 600},
                                       {16, 1440}, {19, 7200}, {20, 0}, {-1, 0}})
    EXPECT_EQ(LeadMinutesOfIndex(index), minutes) << index;
  // The bands are not the inverse of the table: 6 to 14 minutes all give entry 4, 481 gives 15
  // although that entry means 600, and past 3000 there is no entry even though 19 means 7200.
  for (const auto& [minutes, index] : {std::pair{1, 1}, {3, 2}, {5, 3}, {6, 4}, {10, 4}, {14, 4}, {15, 5}, {50, 7},
                                       {51, 8}, {480, 14}, {481, 15}, {1000, 15}, {1440, 16}, {3000, 17}, {3001, -1},
                                       {0, -1}, {-30, -1}})
    EXPECT_EQ(LeadIndexOfMinutes(minutes), index) << minutes;
}

class RemindTimeDialog : public MarkDialogTest {
protected:
  RemindTimeDialog() {
    rem_.Cast->Title = "Tatort: Der letzte Schrei";
    // 20:15 two days ahead, so the broadcast is still to come at whatever hour the test runs.
    rem_.Cast->Start = std::floor(UserClockNow()) + 2 + 20.25 / 24;
    settings_.RemindTimeChoice = 6;
  }
  TfrmSetRemindTime dialog_;
  TRem rem_;
};

TEST_F(RemindTimeDialog, OpensWithTheStoredLeadOrTheLeadTheReminderHas) {
  struct Case {
    TDateTime lead;  // before the start; -1: a new reminder
    int index;
  };
  for (const Case& c : {Case{-1, 6}, Case{10 * Minute, 4}, Case{1.0, 6}, Case{2.0 / 24, 9}}) {
    // DueTime 0 marks a new reminder, which shows the stored choice 6. A lead of 10 minutes falls
    // in the band up to 14, entry 4; 2.0 / 24 is 120 minutes, the top of the band of entry 9.
    rem_.DueTime = c.lead < 0 ? 0 : rem_.Cast->Start - c.lead;
    int shown = -1;
    WhileShown<TfrmSetRemindTime>([&](TfrmSetRemindTime& dialog) {
      shown = dialog.boxBefore->currentIndex();
      dialog.btnCancel->click();
    });
    EXPECT_FALSE(dialog_.Execute(&rem_));
    EXPECT_EQ(shown, c.index) << c.lead;
  }
  EXPECT_EQ(dialog_.boxBefore->count(), LeadEntryCount);
  EXPECT_EQ(rem_.DueTime, rem_.Cast->Start - 2.0 / 24) << "Cancel leaves the reminder";
}

TEST_F(RemindTimeDialog, EveryEntryOfTheListRemindsAsLongBeforeAsItSays) {
  ASSERT_EQ(dialog_.boxBefore->count(), LeadEntryCount);
  for (int index = 0; index < LeadEntryCount; ++index) {
    const QStringList words = dialog_.boxBefore->itemText(index).split(QChar(' '));
    int minutes = 0;
    // Reads the lead back out of the text: "8 Stunden vorher" is 8 * 60 = 480, entry 14.
    // startsWith takes singular and plural; an unknown unit turns the product negative, which no
    // entry holds.
    if (words.size() == 3 && words[2] == QStringLiteral("vorher")) {
      const int per = words[1].startsWith(QStringLiteral("Minute")) ? 1
                      : words[1].startsWith(QStringLiteral("Stunde")) ? 60
                      : words[1].startsWith(QStringLiteral("Tag"))    ? 1440
                                                                       : -1;
      minutes = words[0].toInt() * per;
    } else {
      EXPECT_EQ(dialog_.boxBefore->itemText(index).toStdString(), "Bei Sendungsbeginn");
    }
    EXPECT_EQ(LeadMinutesOfIndex(index), minutes) << dialog_.boxBefore->itemText(index).toStdString();
  }
}

TEST_F(RemindTimeDialog, OkSetsTheDueTimeAndStoresTheDefaults) {
  rem_.RemindAgain = 0;
  rem_.Flag4 = 0;
  WhileShown<TfrmSetRemindTime>([&](TfrmSetRemindTime& dialog) {
    dialog.boxBefore->setCurrentIndex(15);
    EXPECT_TRUE(dialog.btnRemindAgain->isEnabled());
    dialog.btnRemindAgain->click();
    SaveSnapshot(RenderWidget(dialog), "set_remind_time");
    dialog.btnOK->click();
  });
  ASSERT_TRUE(dialog_.Execute(&rem_));
  // Entry 15 is 600 minutes, 600 / 1440 of a day; the tolerance allows for rounding on the two
  // sides.
  EXPECT_NEAR(rem_.DueTime, rem_.Cast->Start - 10.0 / 24, 1e-9) << "entry 15 is ten hours";
  EXPECT_EQ(rem_.RemindAgain, 1);
  EXPECT_EQ(rem_.Flag4, 1);
  EXPECT_EQ(settings_.RemindTimeChoice, 15);
  EXPECT_EQ(settings_.NewReminderDefault, 1);
  EXPECT_EQ(dialog_.Caption(), language_.GetText(114330000));
}

// The lead list is white on black (near black where its face is shaded), closed and open,
// whatever colours the skin gives lists.
TEST_F(RemindTimeDialog, TheLeadListIsWhiteOnBlack) {
  // Gives two different measures: black as a percentage of the area, white as a count of pixels,
  // since text covers little of it. Lightness runs from 0 to 255, and max keeps an empty area from
  // dividing by zero.
  const auto shares = [](const QImage& Picture, QRect Area) {
    int black = 0, white = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
      for (int x = Area.left(); x <= Area.right(); ++x) {
        const QColor pixel = Picture.pixelColor(x, y);
        black += pixel.lightness() < 40;
        white += pixel.lightness() > 215;
      }
    return std::pair{black * 100 / std::max(1, Area.width() * Area.height()), white};
  };
  WhileShown<TfrmSetRemindTime>([&](TfrmSetRemindTime& dialog) {
    ASSERT_TRUE(ShowActive(dialog));
    TEnhComboBox& list = *dialog.boxBefore;
    const QImage closed = RenderWidget(dialog);
    // The text area, left of the drop-down button.
    const QRect text(list.mapTo(&dialog, QPoint(3, 3)), QSize(list.width() / 2, list.height() - 6));
    const auto [blackClosed, whiteClosed] = shares(closed, text);
    EXPECT_GT(blackClosed, 50) << "a black field";
    EXPECT_GT(whiteClosed, 5) << "white text";
    UserClick(list, {10, list.height() / 2});
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the list opens";
    const QImage open = RenderWidget(*popup);
    SaveSnapshot(open, "set_remind_time_leads");
    const auto [blackOpen, whiteOpen] = shares(open, open.rect().adjusted(2, 2, -20, -2));
    EXPECT_GT(blackOpen, 50) << "black entries";
    EXPECT_GT(whiteOpen, 50) << "white texts";
    // An open popup takes the mouse, so it is closed before the click on Cancel.
    UserKey(Qt::Key_Escape);
    UserClick(*dialog.btnCancel, dialog.btnCancel->rect().center());
  });
  dialog_.Execute(&rem_);
}

TEST_F(RemindTimeDialog, RemindAgainNeedsALeadAndABroadcastStillToCome) {
  rem_.RemindAgain = 1;
  WhileShown<TfrmSetRemindTime>([&](TfrmSetRemindTime& dialog) {
    // Entry 0 is a lead of 0; RemindAgain goes in as 1 and must come out as 0.
    dialog.boxBefore->setCurrentIndex(0);
    EXPECT_FALSE(dialog.btnRemindAgain->isEnabled()) << "at the start there is nothing to repeat";
    dialog.btnOK->click();
  });
  ASSERT_TRUE(dialog_.Execute(&rem_));
  EXPECT_EQ(rem_.RemindAgain, 0);
  EXPECT_EQ(rem_.DueTime, rem_.Cast->Start);

  // Begun five minutes ago, with the old due time ten minutes before the start: the lead still
  // selects entry 4, and a longer one does not bring the button back.
  rem_.Cast->Start = UserClockNow() - 5 * Minute;
  rem_.RemindAgain = 1;
  rem_.DueTime = rem_.Cast->Start - 10 * Minute;
  WhileShown<TfrmSetRemindTime>([&](TfrmSetRemindTime& dialog) {
    EXPECT_EQ(dialog.boxBefore->currentIndex(), 4);
    EXPECT_FALSE(dialog.btnRemindAgain->isEnabled()) << "the broadcast has begun";
    dialog.boxBefore->setCurrentIndex(5);
    EXPECT_FALSE(dialog.btnRemindAgain->isEnabled());
    dialog.btnOK->click();
  });
  ASSERT_TRUE(dialog_.Execute(&rem_));
  EXPECT_EQ(rem_.RemindAgain, 0) << "stored off";
  EXPECT_EQ(settings_.NewReminderDefault, 0);
}

class SoundDialog : public MarkDialogTest {
protected:
  std::string WaveFile() {
    const std::string name = folder_.Path() + "/gong.wav";
    // Four bytes are enough for a file that only has to exist; the temporary stream closes at the
    // end of the statement, before the name is used.
    std::ofstream(name) << "RIFF";
    return name;
  }
  TfrmSetSound dialog_;
};

TEST_F(SoundDialog, PlayNeedsAFileAndCancelStillLeavesTheEditedName) {
  const std::string wave = WaveFile();
  WhileShown<TfrmSetSound>([&](TfrmSetSound& dialog) {
    EXPECT_FALSE(dialog.btnPlay->isEnabled()) << "no such file";
    EXPECT_TRUE(dialog.btnStopManual->Down());
    EXPECT_TRUE(dialog.Wave.Options & woLoop);
    dialog.ediFile->setText(QString::fromStdString(wave));
    EXPECT_TRUE(dialog.btnPlay->isEnabled());
    dialog.btnStopManual->click();
    EXPECT_FALSE(dialog.Wave.Options & woLoop) << "the player follows the button";
    dialog.btnCancel->click();
  });
  EXPECT_FALSE(dialog_.Execute(folder_.Path() + "/missing.wav", true));
  // The edited name stays in FileName after Cancel, so a caller has to go by the result of
  // Execute.
  EXPECT_EQ(dialog_.FileName, wave);
}

TEST_F(SoundDialog, BrowseStartsInTheFileFolderAndTakesTheChoice) {
  const std::string wave = WaveFile();
  std::string startFolder;
  // Takes the place of the file chooser: it records the folder it is offered and returns the
  // choice. The folder is cut from the current name, "/opt/klang/alt.wav" giving "/opt/klang".
  dialog_.OpenDialog = [&](TfrmSetSound&, const std::string& Folder) {
    startFolder = Folder;
    return wave;
  };
  WhileShown<TfrmSetSound>([&](TfrmSetSound& dialog) {
    dialog.btnBrowse->click();
    EXPECT_TRUE(dialog.btnPlay->isEnabled());
    SaveSnapshot(RenderWidget(dialog), "set_sound");
    dialog.btnOK->click();
  });
  EXPECT_TRUE(dialog_.Execute("/opt/klang/alt.wav", false));
  EXPECT_EQ(startFolder, "/opt/klang");
  EXPECT_EQ(dialog_.FileName, wave);
  EXPECT_FALSE(dialog_.btnStopManual->Down());
}

}  // namespace
}  // namespace qv
