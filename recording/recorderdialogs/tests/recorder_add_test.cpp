/*
 * Plays the user of the dialog that offers installed recorders for activation. Where Execute waits
 * for an answer, the user's part is handed to WhileShown beforehand and acts on the open dialog;
 * the picture and scrolling tests fill and show the dialog themselves instead.
 */
#include "recording/recorderdialogs/frm_recorder_add.h"

#include <QScrollBar>

#include "platform/gui/testing/user_input.h"
#include "recording/recorderdialogs/tests/recorder_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

using RecorderAddTest = RecorderDialogTest;

TEST_F(RecorderAddTest, WithEveryRecorderActiveTheListIsEmptyAndOkOff) {
  Running(100, "Festplatte");
  Running(101, "Videorekorder");
  TfrmRecorderAdd dialog(&recorders);
  WhileShown<TfrmRecorderAdd>([](TfrmRecorderAdd& add) {
    EXPECT_EQ(add.vtv->count(), 0);
    EXPECT_FALSE(add.btnOK->isEnabled());
    add.btnCancel->click();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.ChosenRecorder(), nullptr);
}

TEST_F(RecorderAddTest, ADoubleClickChoosesTheRecorderAndCancelChoosesNone) {
  Running(100, "Festplatte");
  Installed(101, "Videorekorder");
  Installed(102, "Kalender");
  {
    TfrmRecorderAdd dialog(&recorders);
    WhileShown<TfrmRecorderAdd>([](TfrmRecorderAdd& add) {
      ASSERT_EQ(add.vtv->count(), 2);
      add.vtv->setCurrentRow(1);
      // The running recorder 100 is not offered, so the rows are 101 and 102 and row 1 stands for
      // 102.
      emit add.vtv->itemDoubleClicked(add.vtv->item(1));
    });
    EXPECT_TRUE(dialog.Execute());
    ASSERT_NE(dialog.ChosenRecorder(), nullptr);
    EXPECT_EQ(dialog.ChosenRecorder()->RecorderID, 102);
  }
  TfrmRecorderAdd dialog(&recorders);
  WhileShown<TfrmRecorderAdd>([](TfrmRecorderAdd& add) {
    // A row is current when Cancel is clicked, which shows that ChosenRecorder depends on the
    // confirmation and not on the row.
    add.vtv->setCurrentRow(0);
    add.btnCancel->click();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.ChosenRecorder(), nullptr);
}

// More recorders than rows on show scroll up and down only.
TEST_F(RecorderAddTest, TheListScrollsOnlyUpAndDown) {
  for (int id = 101; id <= 108; ++id) Installed(id, "Rekorder " + std::to_string(id));
  TfrmRecorderAdd dialog(&recorders);
  dialog.FillList();
  dialog.show();
  // A child widget counts as visible only once its window is shown, so the scroll bars can be
  // judged only from here on.
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_TRUE(dialog.vtv->verticalScrollBar()->isVisible());
  EXPECT_FALSE(dialog.vtv->horizontalScrollBar()->isVisible());
  SaveSnapshot(RenderWidget(dialog), "recorder_add_many");
}

TEST_F(RecorderAddTest, ThePicture) {
  Installed(101, "Videorekorder");
  Installed(102, "Kalender");
  TfrmRecorderAdd dialog(&recorders);
  dialog.FillList();
  dialog.vtv->setCurrentRow(0);
  dialog.show();
  SaveSnapshot(RenderWidget(dialog), "recorder_add");
}

}  // namespace
}  // namespace qv::test
