#include "recording/recorderdialogs/frm_recorder_config.h"

#include "recording/recorderdialogs/frm_recorder_add.h"
#include "recording/recorderdialogs/frm_recorder_view.h"
#include "recording/recorderdialogs/tests/recorder_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

using RecorderConfigTest = RecorderDialogTest;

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
  ASSERT_TRUE(PumpMessagesUntil([&] {
    recorders.Tick();
    return opened.dialog.vtv->RecorderAt(0) && opened.dialog.vtv->RecorderAt(0)->RecorderID == 101;
  }));
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder(), nullptr);

  WhileShown<TfrmRecorderAdd>([](TfrmRecorderAdd& add) {
    ASSERT_EQ(add.vtv->count(), 1);
    add.vtv->setCurrentRow(0);
    add.btnOK->click();
  });
  opened.Select(1);
  opened.dialog.btnAdd->click();
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
  EXPECT_EQ(recorders.ActiveRecorders().size(), 3u);
  opened.dialog.FillList();
  EXPECT_EQ(opened.dialog.vtv->SelectedRecorder(), nullptr);

  opened.Select(2);
  opened.dialog.btnDelete->click();
  EXPECT_EQ(opened.dialog.SelectionIndex(), -1);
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
  for (const auto& [answer, kinds] : std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>{
           {2, {}}, {0, {tkFinalise, tkSwitchOn}}}) {
    TSetupRecorder& recorder = Running(100 + answer, "Festplatte");
    recorder.SetupAnswer = answer;
    TOpened opened(DialogServices());
    opened.Select(static_cast<int>(recorders.ActiveRecorders().size()) - 1);
    ASSERT_TRUE(opened.dialog.btnSetup->isEnabled());
    opened.dialog.btnSetup->click();
    EXPECT_EQ(recorder.SetupShown, 1);
    EXPECT_EQ(QueuedKinds(), kinds) << "answer " << answer;
  }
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
  EXPECT_EQ(OpenRecorderView(), view);
  EXPECT_EQ(view->Recorder()->RecorderID, 101);
  delete view;
}

TEST_F(RecorderConfigTest, ThePicture) {
  TSetupRecorder& disk = Running(100, "Festplatte");
  disk.Version = "3.0";
  Running(101, "Videorekorder").InitSucceeds = false;
  Installed(102, "Kalender");
  recorders.ActivateRecorder(102);
  TOpened opened(DialogServices());
  opened.Select(0);
  opened.dialog.show();
  SaveSnapshot(RenderWidget(opened.dialog), "recorder_config");
}

}  // namespace
}  // namespace qv::test
