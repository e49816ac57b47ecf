/*
 * Drives the record-time dialog and ShowSetRecordTime against a real marks store with scripted
 * recorders. A test usually makes its recorders selectable, builds a recording of a new broadcast
 * and runs the dialog on it. Execute(true, ...) blocks while the window is open, so the action on
 * the window is queued with WhileShown beforehand and must end by closing it with OK, Cancel or
 * Escape. Execute(false, ...) returns without waiting for the user, after which the filled fields
 * can be read and typed into.
 */
#include "recording/recdialogs/frm_set_record_time.h"

#include <cmath>

#include <QLineEdit>

#include "foundation/settings/user.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/testing/user_input.h"
#include "recording/recdialogs/tests/recdialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/gradient.h"
#include "ui/window/tests/window_test_support.h"

namespace qv::test {
namespace {

TDateTime At(int Day, int Hour, int Minute) { return EncodeDate(2026, 12, Day) + EncodeTime(Hour, Minute, 0, 0); }
// Times are fractions of a day, so they are compared as whole minutes, 1440 to the day, to keep
// rounding errors out.
long Minutes(TDateTime Value) { return std::lround(Value * 1440); }

// Whether text of that colour is drawn in the area: a pixel of a glyph's stem has it, give or
// take the smoothing of its edges.
bool Shows(const QImage& Picture, const QRect& Area, QRgb Color) {
  // Each of the three channels must differ by less than this. The two colours a test tells apart
  // have to lie further from each other than that, or one would pass for the other.
  constexpr int Tolerance = 48;
  // QRect's bottom and right are the last row and column inside it, hence <= in both loops. The
  // area has to lie within the picture.
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) {
      const QRgb pixel = Picture.pixel(x, y);
      if (std::abs(qRed(pixel) - qRed(Color)) < Tolerance && std::abs(qGreen(pixel) - qGreen(Color)) < Tolerance &&
          std::abs(qBlue(pixel) - qBlue(Color)) < Tolerance)
        return true;
    }
  return false;
}

class SetRecordTimeTest : public RecDialogTest {
protected:
  // A recording of a new broadcast, as ShowSetRecordTime makes it.
  std::unique_ptr<TRec> RecordingOf(TDateTime Start, TDateTime Stop, const std::string& Title = "Tatort") {
    // Just the broadcast is filled in; recorder, times and quality level are what the tests expect
    // Execute to write.
    auto rec = std::make_unique<TRec>();
    rec->Cast->Assign(&Broadcast(Start, Stop, Title));
    return rec;
  }

  // The minutes typed over a minute field's text; then on to the next field, so that no text
  // cursor stands in it.
  static void TypeMinutes(QSpinBox& Field, int Minutes) {
    // The click lands 8 pixels from the left edge at half height, in the text and away from the
    // arrows. Ctrl+A then selects the old number so that the typed one replaces it.
    UserClick(Field, {8, Field.height() / 2});
    UserKey(Qt::Key_A, Qt::ControlModifier);
    UserTypes(QString::number(Minutes));
    UserKey(Qt::Key_Tab);
  }

  // The tasks stay owned by the queue and the lock ends on return, so the pointers are good until
  // the queue next changes.
  std::vector<TRecTask*> Queued(std::int32_t Kind) {
    TCriticalSectionGuard guard(recorders.TaskLock());
    std::vector<TRecTask*> tasks;
    for (const auto& task : recorders.TaskQueue())
      if (task->Kind == Kind) tasks.push_back(task.get());
    return tasks;
  }
};

TEST_F(SetRecordTimeTest, ClockTimesTypedAcrossMidnightLandOnTheRightDay) {
  Selectable(100, "Box");
  struct TCase {
    TDateTime castStart, castStop;
    bool start;  // typed into the start field, else the end field
    const char* typed;
    TDateTime expected;
  };
  for (const TCase& c : {TCase{At(20, 23, 0), At(20, 23, 55), false, "00:10", At(21, 0, 10)},
                         TCase{At(21, 0, 30), At(21, 1, 30), true, "23:50", At(20, 23, 50)},
                         TCase{At(20, 23, 30), At(21, 0, 15), false, "00:20", At(21, 0, 20)}}) {
    auto rec = RecordingOf(c.castStart, c.castStop);
    TfrmSetRecordTime dialog(Services());
    // The action holds c by reference; it runs inside Execute below, within the same turn of the
    // loop.
    WhileShown<TfrmSetRecordTime>([&c](TfrmSetRecordTime& shown) {
      (c.start ? shown.ediFrom : shown.ediTo)->SetEditText(c.typed);
      shown.btnOK->click();
    });
    ASSERT_TRUE(dialog.Execute(true, *rec)) << c.typed;
    EXPECT_EQ(Minutes(c.start ? rec->Start : rec->Stop), Minutes(c.expected)) << c.typed;
    // The minute field follows the clock time.
    const TDateTime from = c.start ? c.castStart : c.castStop;
    // The field counts minutes from the broadcast's own time: 23:55 to 00:10 gives 15, 00:30 back
    // to 23:50 gives -40, and 00:15 to 00:20 gives 5.
    EXPECT_EQ((c.start ? dialog.spinFrom : dialog.spinTo)->value(), Minutes(c.expected) - Minutes(from)) << c.typed;
  }
}

TEST_F(SetRecordTimeTest, TypedClockTimesAreRepairedAsTheyAreTyped) {
  Selectable(100, "Box");
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
  TfrmSetRecordTime dialog(Services());
  ASSERT_TRUE(dialog.Execute(false, *rec));
  EXPECT_EQ(dialog.ediFrom->EditText(), "20:15");
  dialog.ediFrom->setCursorPosition(0);
  // There is no hour 29, so the 9 is expected to turn into a 3.
  Type(*dialog.ediFrom, "29");
  EXPECT_EQ(dialog.ediFrom->EditText().substr(0, 2), "23");
  // Position 3 is the first minute digit, just past the colon. A 7 there becomes 5, and the old
  // second digit stays, which makes :15 into :55.
  dialog.ediFrom->setCursorPosition(3);
  Type(*dialog.ediFrom, "7");
  EXPECT_EQ(dialog.ediFrom->EditText(), "23:55");
  // From 20:15 to 23:55 is 3 hours 40 minutes, or 220.
  EXPECT_EQ(dialog.spinFrom->value(), 220);
  EXPECT_EQ(Minutes(dialog.RecordStart()), Minutes(At(20, 23, 55)));
}

TEST_F(SetRecordTimeTest, ARecorderOfSingleRecordingsThatHasTheBroadcastIsNotOffered) {
  Selectable(100, "Box");
  TScriptedRecorder& disk = Selectable(101, "Disk");
  disk.MultipleRecordings = true;
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
  // Both recorders now have a recording of this broadcast; Box takes one at a time and drops out,
  // while Disk allows several and remains.
  StoreInStep(100, rec->Cast->Start, "Tatort");
  StoreInStep(101, rec->Cast->Start, "Tatort");
  {
    TfrmSetRecordTime dialog(Services());
    ASSERT_TRUE(dialog.Execute(false, *rec));
    EXPECT_EQ(dialog.OfferedRecorders(), std::vector<TRecorder*>{&disk});
    EXPECT_EQ(rec->RecorderId, 101);
  }

  // With every recorder left out there is nothing to choose: OK stays off and nothing is
  // planned.
  disk.MultipleRecordings = false;
  // A new dialog is needed, since the recorders on offer are worked out anew for it.
  TfrmSetRecordTime dialog(Services());
  EXPECT_FALSE(dialog.Execute(false, *rec));
  EXPECT_FALSE(dialog.btnOK->isEnabled());
  EXPECT_TRUE(dialog.reclst->isHidden());
  EXPECT_EQ(dialog.labDevice->text().toStdString(), language_.GetText(114230020));
  SaveSnapshot(RenderWidget(dialog), "record_time_no_recorder");
  const int stored = remarks.Recordings.GetCount();
  ShowSetRecordTime(nullptr, rec->Cast.get(), Services(), false);
  EXPECT_EQ(remarks.Recordings.GetCount(), stored);
}

TEST_F(SetRecordTimeTest, TheQualityLevelIsTheDefaultOneElseTheLastUsedElseTheFirst) {
  TScriptedRecorder& box = Selectable(100, "Box");
  box.HasQualityLevels = true;
  struct TCase {
    int defaultIndex;  // -1: none marked
    std::int32_t lastId;
    int selected;
  };
  // In turn: nothing marked or used picks the first level; last used Id 7 picks index 1; a default
  // at index 2 wins over last used Id 7; and Id 99, which is not in the list, falls back to the
  // first.
  for (const TCase& c : {TCase{-1, -1, 0}, TCase{-1, 7, 1}, TCase{2, 7, 2}, TCase{-1, 99, 0}}) {
    // Filled afresh for each case, so that a default marked in one does not carry over to the
    // next.
    box.QualityLevels = std::vector<TQualityLevel>{{5, "Hoch", false}, {7, "Normal", false}, {9, "Sparsam", false}};
    if (c.defaultIndex >= 0) (*box.QualityLevels)[static_cast<std::size_t>(c.defaultIndex)].IsDefault = true;
    box.LastQualityId = c.lastId;
    auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
    TfrmSetRecordTime dialog(Services());
    WhileShown<TfrmSetRecordTime>([&c](TfrmSetRecordTime& shown) {
      EXPECT_FALSE(shown.boxQualities->isHidden());
      EXPECT_EQ(shown.boxQualities->currentIndex(), c.selected) << c.lastId;
      shown.btnOK->click();
    });
    ASSERT_TRUE(dialog.Execute(true, *rec));
    // OK writes the chosen level's Id to the recording and also to the recorder, where it becomes
    // the last used one for the next dialog.
    const std::int32_t chosen = (*box.QualityLevels)[static_cast<std::size_t>(c.selected)].Id;
    EXPECT_EQ(rec->QualityLevel, chosen);
    EXPECT_EQ(box.LastQualityId, chosen);
  }
}

// The lists of recorders and quality levels offer their entries only: typing picks an entry
// and never leaves a text of its own.
TEST_F(SetRecordTimeTest, TheRecorderAndQualityListsTakeNoTextOfTheirOwn) {
  TScriptedRecorder& box = Selectable(100, "Box");
  Selectable(101, "Platte");
  box.HasQualityLevels = true;
  box.QualityLevels = std::vector<TQualityLevel>{{5, "Hoch", false}, {7, "Normal", false}};
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
  TfrmSetRecordTime dialog(Services());
  WhileShown<TfrmSetRecordTime>([](TfrmSetRecordTime& shown) {
    // The typed keys go to whichever control has the focus, so the window has to be active first.
    EXPECT_TRUE(ShowActive(shown));
    for (TEnhComboBox* list : {shown.boxQualities, shown.reclst}) {
      list->setFocus(Qt::TabFocusReason);
      // The N selects "Normal" in the quality list; neither "Box" nor "Platte" starts with it. In
      // both lists the text must still be one of the entries after the remaining letters, which
      // findText confirms with an index of 0 or more.
      EXPECT_TRUE(UserTypes("Nxyz"));
      EXPECT_GE(list->findText(list->currentText()), 0) << list->objectName().toStdString();
    }
    EXPECT_EQ(shown.boxQualities->currentText(), "Normal");
    shown.btnCancel->click();
  });
  dialog.Execute(true, *rec);
}

TEST_F(SetRecordTimeTest, WithoutQualityLevelsTheWindowIsShorterAndHidesTheirList) {
  Selectable(100, "Box");
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
  TfrmSetRecordTime dialog(Services());
  // Taken before Execute, which shortens the window once it knows that the recorder has no quality
  // levels.
  const int height = dialog.WorkRect().Height;
  ASSERT_TRUE(dialog.Execute(false, *rec));
  EXPECT_TRUE(dialog.boxQualities->isHidden());
  EXPECT_TRUE(dialog.labQuality->isHidden());
  // The window loses the height of the hidden list and its label plus 4 pixels.
  EXPECT_EQ(dialog.WorkRect().Height, height - dialog.reclst->height() - dialog.labQuality->height() - 4);
  EXPECT_EQ(rec->QualityLevel, 0);
}

TEST_F(SetRecordTimeTest, MarginButtonsWidenTheRecordingAndTheBarShowsIt) {
  TScriptedRecorder& box = Selectable(100, "Box");
  box.HasQualityLevels = true;
  box.QualityLevels = std::vector<TQualityLevel>{{1, "Hoch", false}, {2, "Normal", true}};
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 45));
  TfrmSetRecordTime dialog(Services());
  WhileShown<TfrmSetRecordTime>([](TfrmSetRecordTime& shown) {
    // No margins: the outer parts are orange and have no width.
    EXPECT_EQ(shown.gradVorl->width(), 0);
    EXPECT_EQ(shown.gradNach->width(), 0);
    EXPECT_EQ(shown.gradVorl->ColorEnd(), 33023);
    EXPECT_EQ(shown.gradNach->ColorEnd(), 33023);
    // Each click moves the start a minute earlier and the end a minute later. Three clicks turn
    // 20:15 - 21:45 into 20:12 - 21:48, that is 90 + 6 = 96 minutes.
    for (int i = 0; i < 3; ++i) shown.btnMore->click();
    EXPECT_EQ(shown.spinFrom->value(), -3);
    EXPECT_EQ(shown.spinTo->value(), 3);
    EXPECT_EQ(shown.ediFrom->EditText(), "20:12");
    EXPECT_EQ(shown.ediTo->EditText(), "21:48");
    EXPECT_EQ(shown.gradVorl->ColorEnd(), 13089974);
    EXPECT_EQ(shown.gradNach->ColorEnd(), 13089974);
    // The outer parts touch the middle one without a gap: the left part ends where it begins, the
    // right part begins where it ends.
    EXPECT_EQ(shown.gradVorl->x() + shown.gradVorl->width(), shown.gradMean->x());
    EXPECT_EQ(shown.gradNach->x(), shown.gradMean->x() + shown.gradMean->width());
    EXPECT_GT(shown.gradVorl->width(), 0);
    EXPECT_EQ(shown.labTime->text().toStdString(), "20:12  -  21:48  (96 min)");
    // The broadcast's own times do not move with the margins.
    EXPECT_EQ(shown.labStart2->text().toStdString(), "20.12.2026  20:15 - 21:45");
    SaveSnapshot(RenderWidget(shown), "record_time_dialog");
    // Takes back one minute on both sides, which leaves -2 and 2 and so 20:13 to 21:47 in the
    // recording.
    shown.btnLess->click();
    EXPECT_EQ(shown.spinFrom->value(), -2);
    shown.btnOK->click();
  });
  ASSERT_TRUE(dialog.Execute(true, *rec));
  EXPECT_EQ(Minutes(rec->Start), Minutes(At(20, 20, 13)));
  EXPECT_EQ(Minutes(rec->Stop), Minutes(At(20, 21, 47)));
  // The level marked as default has Id 2, and nothing in the dialog changed it.
  EXPECT_EQ(rec->QualityLevel, 2);
}

// However long the margins, the bar's three minute labels stand apart, inside the window.
TEST_F(SetRecordTimeTest, TheTimeBarsMinuteLabelsNeverRunTogether) {
  Selectable(100, "Box");
  struct TCase {
    int from, to;
  };
  // Minutes for start and end. A negative start or a positive end widens the recording, the
  // opposite signs cut into the 50-minute broadcast. With -5 and -49 it runs from 20:10 to 20:16
  // and keeps one minute of the broadcast; 999 and -999 put the start after the end.
  const std::vector<TCase> cases{{0, 0}, {-3, 3}, {-60, 10}, {-739, 0}, {-999, 999}, {999, -999}, {-5, -49}, {120, 300}};
  auto rec = RecordingOf(At(20, 20, 15), At(20, 21, 5));
  TfrmSetRecordTime dialog(Services());
  WhileShown<TfrmSetRecordTime>([&](TfrmSetRecordTime& shown) {
    ASSERT_TRUE(ShowActive(shown));
    for (const TCase& c : cases) {
      TypeMinutes(*shown.spinFrom, c.from);
      TypeMinutes(*shown.spinTo, c.to);
      // Confirms that the field took the number; otherwise the checks below would be about another
      // layout than the case names.
      ASSERT_EQ(shown.spinFrom->value(), c.from);
      ASSERT_EQ(shown.spinTo->value(), c.to);
      EXPECT_EQ(shown.labMean->text().toStdString(), "50 min");
      // Geometries are relative to the labels' panel, so they can be compared with each other and
      // with the panel's rect.
      const QRect before = shown.labVorl->geometry(), mean = shown.labMean->geometry(), after = shown.labNach->geometry();
      for (const QRect& label : {before, mean, after})
        EXPECT_TRUE(shown.pnlWork->rect().contains(label)) << c.from << " " << c.to;
      // QRect's right is the last column inside the label, so labels that touch still pass and a
      // shared column fails.
      EXPECT_LT(before.right(), mean.left()) << c.from << " " << c.to;
      EXPECT_LT(mean.right(), after.left()) << c.from << " " << c.to;
      // Each text fits its label.
      for (const QLabel* label : {shown.labVorl, shown.labMean, shown.labNach})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << c.from << " " << c.to;
      if (c.from == -739) SaveSnapshot(RenderWidget(shown), "record_time_long_lead");
    }
    PressKey(&shown, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.Execute(true, *rec));
}

TEST_F(SetRecordTimeTest, AStartInThePastOrAfterTheEndAndAVeryShortRecordingAreFlagged) {
  Selectable(100, "Box");
  const QRgb warning = ToQRgb(skin_.ColTextWarning), normal = ToQRgb(skin_.ColMemoText);
  // With equal colours the search for one and the absence of the other could not both hold.
  ASSERT_NE(warning, normal);
  struct TCase {
    TDateTime start, stop;
    int from, to;
    QRgb fromColor, toColor;
  };
  // The fixed December dates must lie after this moment, since their starts are expected in the
  // normal colour.
  const TDateTime now = UserClockNow();
  // In the last case the end moves from 21:45 back by 100 minutes to 20:05, ten minutes before the
  // start.
  const std::vector<TCase> cases{TCase{At(20, 20, 15), At(20, 21, 45), 0, 0, normal, normal},
                                 // Begun a quarter of an hour ago.
                                 TCase{now - 15 / 1440.0, now + 1.0 / 24, 0, 0, warning, normal},
                                 // Two minutes long.
                                 TCase{At(20, 20, 15), At(20, 20, 17), 0, 0, normal, warning},
                                 // The end moved before the start: both.
                                 TCase{At(20, 20, 15), At(20, 21, 45), 0, -100, warning, warning}};
  for (const TCase& c : cases) {
    auto rec = RecordingOf(c.start, c.stop);
    TfrmSetRecordTime dialog(Services());
    WhileShown<TfrmSetRecordTime>([&](TfrmSetRecordTime& shown) {
      ASSERT_TRUE(ShowActive(shown));
      TypeMinutes(*shown.spinTo, c.to);
      ASSERT_EQ(shown.spinTo->value(), c.to);
      const QImage picture = RenderWidget(shown);
      // The distance from the first element is the case's index, which gives each snapshot a name
      // of its own; this relies on c being a reference into the vector.
      SaveSnapshot(picture, "record_time_warning_" + std::to_string(&c - cases.data()));
      for (const auto& [field, color] : {std::pair{shown.spinFrom, c.fromColor}, std::pair{shown.spinTo, c.toColor}}) {
        // The text, without the field's frame and arrows.
        const QWidget& text = *field->findChild<QLineEdit*>();
        // The text's area is converted to the window's coordinates, in which the picture was
        // drawn.
        const QRect area(text.mapTo(&shown, QPoint(0, 0)), text.size());
        EXPECT_TRUE(Shows(picture, area, color)) << c.to << field->objectName().toStdString();
        // The other colour must be missing too, so a field drawn partly in both would fail.
        EXPECT_FALSE(Shows(picture, area, color == warning ? normal : warning)) << c.to << field->objectName().toStdString();
      }
      PressKey(&shown, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute(true, *rec));
  }
}

TEST_F(SetRecordTimeTest, WithoutTheDialogTheUsersMarginsPlanTheRecordingOnTheFirstRecorder) {
  Selectable(100, "Box");
  // The margins are minutes relative to the broadcast: -5 moves the start from 23:30 to 23:25, and
  // 10 moves the end from 00:15 to 00:25 on the 21st.
  user_.RecorderValue1 = -5;
  user_.RecorderValue2 = 10;
  TTVDat& cast = Broadcast(At(20, 23, 30), At(21, 0, 15), "Nachtcafé");
  ShowSetRecordTime(nullptr, &cast, Services(), false);
  ASSERT_EQ(remarks.Recordings.GetCount(), 1);
  const TRec& stored = *remarks.Recordings.GetItem(0);
  EXPECT_EQ(stored.Name, "Nachtcafé");
  EXPECT_EQ(stored.RecorderId, 100);
  EXPECT_EQ(Minutes(stored.Start), Minutes(At(20, 23, 25)));
  EXPECT_EQ(Minutes(stored.Stop), Minutes(At(21, 0, 25)));
  EXPECT_EQ(stored.Cast->Title, "Nachtcafé");
  // Planning also queues one task that adds the recording on the recorder.
  ASSERT_EQ(Queued(tkAddRecord).size(), 1u);
  EXPECT_EQ(Queued(tkAddRecord)[0]->Rec->RecorderId, 100);

  // A locked store (another mark command running) plans nothing; nor does a missing broadcast.
  remarks.Lock();
  ShowSetRecordTime(nullptr, &cast, Services(), false);
  remarks.Unlock();
  ShowSetRecordTime(nullptr, nullptr, Services(), false);
  // Still the one recording from the first call.
  EXPECT_EQ(remarks.Recordings.GetCount(), 1);
}

}  // namespace
}  // namespace qv::test
