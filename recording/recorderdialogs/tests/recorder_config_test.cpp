/*
 * Checks the dialog listing the active recorders: which buttons a selection enables, what adding,
 * deleting and promoting do to that selection, and when a recorder's setup leads to a restart.
 * Most tests fill the dialog and click its buttons without running it, so they go on at once. The
 * setup window test needs the real modal loop and acts from a timer inside it. What a click asks
 * of a recorder is read from the manager's task queue.
 */
#include "recording/recorderdialogs/frm_recorder_config.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>

#include "platform/gui/testing/user_input.h"
#include "platform/gui/window_owner.h"

#include "recording/recorderdialogs/frm_recorder_add.h"
#include "recording/recorderdialogs/frm_recorder_view.h"
#include "recording/recorderdialogs/tests/recorder_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

using RecorderConfigTest = RecorderDialogTest;

// Stands in for Execute: the list is filled and the buttons are set as for an open dialog, but
// nothing waits for an answer.
struct TOpened {
  explicit TOpened(TRecorderDialogServices Services) : dialog(Services) {
    dialog.FillList();
    dialog.UpdateButtons();
  }
  void Select(int Row) { dialog.vtv->setCurrentRow(Row); }
  TfrmRecorderConfig dialog;
};

TEST_F(RecorderConfigTest, PrimaryNeedsASecondRecorderAndIsOfferedOnlyForIt) {
  Running(100, "Festplatte");
  {
    TOpened one(DialogServices());
    one.Select(0);
    EXPECT_TRUE(one.dialog.btnDelete->isEnabled());
    EXPECT_FALSE(one.dialog.btnPrimary->isEnabled());
  }
  Running(101, "Videorekorder");
  TOpened two(DialogServices());
  EXPECT_FALSE(two.dialog.btnPrimary->isEnabled());
  // The primary recorder stands in row 0 and cannot be promoted again; row 1 can.
  two.Select(0);
  EXPECT_FALSE(two.dialog.btnPrimary->isEnabled());
  two.Select(1);
  EXPECT_TRUE(two.dialog.btnPrimary->isEnabled());
}

TEST_F(RecorderConfigTest, TheMediaCentreEditionOnlyViews) {
  Running(100, "Festplatte");
  TOpened opened(DialogServices(false));
  opened.Select(0);
  for (TSpeedButton97* button : {opened.dialog.btnAdd, opened.dialog.btnDelete, opened.dialog.btnPrimary,
                                 opened.dialog.btnChnMap})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  EXPECT_TRUE(opened.dialog.btnView->isEnabled());
}

TEST_F(RecorderConfigTest, AddDeleteAndPrimaryDropTheSelection) {
  Running(100, "Festplatte");
  Running(101, "Videorekorder");
  Installed(102, "Kalender");
  TOpened opened(DialogServices());

  opened.Select(1);
  opened.dialog.btnPrimary->click();
  EXPECT_EQ(recorders.GetPrimaryRecorderID(), 101);
  // The new primary ID is known at once, but the list shows the new order only after the manager
  // has ticked. Row 0 may have no recorder in between, so it is checked before use.
  ASSERT_TRUE(PumpMessagesUntil([&] {
    recorders.Tick();
    return opened.dialog.vtv->RecorderAt(0) && opened.dialog.vtv->RecorderAt(0)->RecorderID == 101;
  }));
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder(), nullptr);

  // Registered before the click on btnAdd further down, because that click does not return until
  // the add dialog is closed.
  WhileShown<TfrmRecorderAdd>([](TfrmRecorderAdd& add) {
    ASSERT_EQ(add.vtv->count(), 1);
    add.vtv->setCurrentRow(0);
    add.btnOK->click();
  });
  opened.Select(1);
  opened.dialog.btnAdd->click();
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
  EXPECT_EQ(recorders.ActiveRecorders().size(), 3u);
  // A refill restores a remembered selection, as ASelectionSurvivesARefill shows, so this proves
  // that the old one was really forgotten.
  opened.dialog.FillList();
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder(), nullptr);

  opened.Select(2);
  opened.dialog.btnDelete->click();
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
  // Only the last task is compared, as the earlier steps of this test may have queued others.
  EXPECT_EQ(QueuedKinds().back(), tkSwitchOff);
  opened.dialog.FillList();
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder(), nullptr);
}

TEST_F(RecorderConfigTest, ASelectionSurvivesARefill) {
  Running(100, "Festplatte");
  Running(101, "Videorekorder");
  TOpened opened(DialogServices());
  opened.Select(1);
  opened.dialog.FillList();
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder()->RecorderID, 101);
}

TEST_F(RecorderConfigTest, ACancelledSetupDoesNotRestartTheRecorder) {
  // Answer 2 is a cancelled setup and must queue nothing; answer 0 is a confirmed one and must
  // finalise the recorder and switch it on again. The cancelled case comes first because both
  // share one queue: tasks left by the other would spoil its empty result.
  for (const auto& [answer, kinds] : std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>{
           {2, {}}, {0, {tkFinalise, tkSwitchOn}}}) {
    TSetupRecorder& recorder = Running(100 + answer, "Festplatte");
    recorder.SetupAnswer = answer;
    TOpened opened(DialogServices());
    // The recorder just started is in the last row: 102 in row 0 on the first turn, 100 in row 1
    // on the second, when both are active.
    opened.Select(static_cast<int>(recorders.ActiveRecorders().size()) - 1);
    ASSERT_TRUE(opened.dialog.btnSetup->isEnabled());
    opened.dialog.btnSetup->click();
    EXPECT_EQ(recorder.SetupShown, 1);
    EXPECT_EQ(QueuedKinds(), kinds) << "answer " << answer;
  }
}

// The window a recorder's setup shows without waiting belongs to the list: the user types into
// it while the list waits, and after closing it is back in the list.
TEST_F(RecorderConfigTest, ASetupWindowBelongsToTheListWhichWaitsForIt) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  QPointer<QLineEdit> window;
  // The window is shown without waiting, so ShowSetup has already answered while it is still open.
  // It deletes itself on closing, and the QPointer then turns null instead of dangling.
  recorder.Shows = [&window] {
    window = new QLineEdit;
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowWithoutWaiting(*window);
  };
  TfrmRecorderConfig dialog(DialogServices());
  // A failed ASSERT returns from this lambda alone, so the clean-up in the timer's function still
  // runs and Execute can end.
  const auto user = [&] {
    ASSERT_TRUE(ShowActive(dialog));
    UserClick(*dialog.vtv->viewport(), {20, 20});
    ASSERT_TRUE(dialog.btnSetup->isEnabled());
    SystemClick(*dialog.btnSetup, dialog.btnSetup->rect().center());
    ASSERT_TRUE(window);
    // The window was made without a parent; being adopted by the dialog is what lets it take input
    // while the dialog is modal.
    EXPECT_EQ(window->parentWidget(), &dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    SystemClick(*window, window->rect().center());
    EXPECT_TRUE(UserTypes("Kanal5"));
    EXPECT_EQ(window->text(), "Kanal5");
    SystemClick(*dialog.btnOK, dialog.btnOK->rect().center());
    EXPECT_TRUE(dialog.isVisible()) << "the list waits for the window";
    window->close();
    // The window system activates the dialog some time after the close, so the click on OK has to
    // wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    SystemClick(*dialog.btnOK, dialog.btnOK->rect().center());
  };
  // The timer fires once Execute runs its event loop; called directly, the steps would come before
  // the dialog is modal.
  QTimer::singleShot(0, [&] {
    user();
    // A failed step leaves nothing open.
    if (window) window->close();
    if (dialog.isVisible()) dialog.btnOK->click();
  });
  dialog.Execute();
  EXPECT_EQ(dialog.ModalResult, mrOk);
  EXPECT_EQ(recorder.SetupShown, 1);
}

TEST_F(RecorderConfigTest, ViewOpensTheOneWindowForTheSelectedRecorder) {
  Running(100, "Festplatte");
  Running(101, "Videorekorder");
  TOpened opened(DialogServices());
  opened.Select(0);
  opened.dialog.btnView->click();
  TfrmRecorderView* view = OpenRecorderView();
  ASSERT_NE(view, nullptr);
  opened.Select(1);
  emit opened.dialog.vtv->itemDoubleClicked(opened.dialog.vtv->item(1));
  // The same pointer with another recorder shows that the open window was switched over and no
  // second one made.
  EXPECT_EQ(OpenRecorderView(), view);
  EXPECT_EQ(view->Recorder()->RecorderID, 101);
  delete view;
}

// A long name with its "(Haupt-Rekorder)" is set narrower to fit its row, not cut at its end.
TEST_F(RecorderConfigTest, ALongPrimaryNameFitsItsRow) {
  Running(100, "DaViDeo TV/Video");
  Running(101, "Festplatte");
  TOpened opened(DialogServices());
  opened.dialog.show();
  const QImage rows = RenderWidget(*opened.dialog.vtv->viewport());
  SaveSnapshot(RenderWidget(opened.dialog), "recorder_config_long_name");
  const QRect first = opened.dialog.vtv->visualItemRect(opened.dialog.vtv->item(0));
  // The name line, 8 pixels below the row's top: nothing of it in the row's last pixels.
  int inked = 0;
  // Looks at 20 pixel rows and the last 5 columns, 100 pixels in all. A grey below 100 counts as
  // ink, which relies on the skin setting dark text on a light ground.
  for (int y = first.top() + 8; y < first.top() + 28; ++y)
    for (int x = first.right() - 4; x <= first.right(); ++x) inked += qGray(rows.pixel(x, y)) < 100;
  EXPECT_EQ(inked, 0) << "the end of the name reaches the row's edge";
  QFont bold("Arial");
  bold.setPointSize(14);
  bold.setBold(true);
  // The counter-check: at its full 14 points in bold the name must be too wide, or the test would
  // pass without any narrowing.
  EXPECT_GT(QFontMetrics(bold).horizontalAdvance(QStringLiteral("DaViDeo TV/Video  (Haupt-Rekorder)")), first.width() - 98)
      << "a name that does not fit as it is";
}

TEST_F(RecorderConfigTest, ThePicture) {
  TSetupRecorder& disk = Running(100, "Festplatte");
  disk.Version = "3.0";
  Running(101, "Videorekorder").InitSucceeds = false;
  Installed(102, "Kalender");
  // Activated without the RunCycle that Running adds, so this row is pictured in a different state
  // from the initialised ones.
  recorders.ActivateRecorder(102);
  TOpened opened(DialogServices());
  opened.Select(0);
  opened.dialog.show();
  SaveSnapshot(RenderWidget(opened.dialog), "recorder_config");
}

}  // namespace
}  // namespace qv::test
