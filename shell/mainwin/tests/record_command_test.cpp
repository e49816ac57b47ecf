// The main window's recording commands end to end: Ctrl+R on the grid's broadcast opens the
// record-time dialog, its OK plans the recording in the user marks store, the task thread hands
// it to a plug-in recorder, and Ctrl+D deletes it there again.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QTimer>

#include "platform/core/library.h"
#include "platform/gui/testing/user_input.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/recdialogs/frm_set_record_time.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::test {
namespace {

std::string FakePluginFile() { return std::string(QV_FAKEPLUGIN_DIR) + "/fakeplugin.so"; }

// The recorder manager's questions are not expected here; a message would show up in the log.
class TSilentRecorderDialogs : public TRecorderDialogs {
public:
  TDateTime ShowTaskFailure(const std::string& Text, const std::string&, const std::string&, bool) override {
    failures.push_back(Text);
    return 0;
  }
  void ShowRecorderMessage(const std::string& Text, std::int32_t) override { failures.push_back(Text); }
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  std::vector<std::string> failures;
};

class RecordCommandTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const std::string interfaces = folder_.path().toStdString() + "/Interfaces/";
    std::filesystem::create_directories(interfaces + "Fake");
    std::filesystem::create_symlink(FakePluginFile(), interfaces + "Fake/fakeplugin.so");
    std::ofstream(interfaces + "Fake/recorder.ini") << "recordertype=rct_dll\ndll=fakeplugin.so\n";
    plugin_ = TLibrary::Load(FakePluginFile());
    ASSERT_TRUE(plugin_);
    plugin_->Bind<void()>("FakeControlReset")();
    recorders_->InterfacesFolder = interfaces;
    recorders_->UserFolder = folder_.path().toStdString() + "/user";
    recorders_->Dialogs = &dialogs_;
    ConnectRecordersToRemarks(*recorders_, remarks_);
    managerWindow_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      recorders_->HandleMessage(msg, wParam, lParam);
      return LRESULT{0};
    });
    recorders_->LoadInterfaces(managerWindow_);
    recorders_->AssignMissingIDs();
    recorder_ = recorders_->FindRecorderByFolder("Fake");
    ASSERT_NE(recorder_, nullptr);
    recorders_->StartTaskThread();
    recorders_->ActivateRecorder(recorder_->RecorderID);
    ASSERT_TRUE(Beat([&] { return recorders_->CountSelectableActive() == 1; }));
  }
  void TearDown() override {
    window_.reset();
    recorders_.reset();
    DeallocateHWnd(managerWindow_);
    MainWindowTest::TearDown();
  }

  // The heartbeat and the store's timer beat while the main thread's messages are pumped.
  bool Beat(const std::function<bool()>& Done) {
    return PumpUntil([&] {
      recorders_->Tick();
      remarks_.TimerTick();
      return Done();
    });
  }

  std::string PluginCalls() const {
    std::string buffer(1 << 16, '\0');
    plugin_->Bind<void(char*, size_t)>("FakeControlCalls")(buffer.data(), buffer.size());
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  }

  std::unique_ptr<TLibrary> plugin_;
  TSilentRecorderDialogs dialogs_;
  std::unique_ptr<TRecorders> recorders_ = std::make_unique<TRecorders>();
  TRecorder* recorder_ = nullptr;
  HWND managerWindow_ = 0;
};

TEST_F(RecordCommandTest, CtrlRPlansTheGridsBroadcastOnThePluginAndCtrlDDeletesItThere) {
  TMainServices services = Services();
  services.Recorders = recorders_.get();
  TfrmMain& window = MakeWindow(services);
  Settle();
  TTVDat* cast = window.Browser->GetActiveDat();
  ASSERT_NE(cast, nullptr);
  const std::string title = cast->Title;
  TTVDat broadcast;
  broadcast.Assign(cast);
  // The plug-in's own recordings, taken over when it was switched on, stay as they are.
  const int before = remarks_.Recordings.GetCount();

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TfrmSetRecordTime*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->labTitel->text().toStdString(), title);
    ASSERT_EQ(dialog->reclst->count(), 1);
    EXPECT_EQ(dialog->reclst->itemText(0).toStdString(), recorder_->Name);
    dialog->btnOK->click();
  });
  int key = 'R';
  window.FormKeyDown(key, Qt::ControlModifier);
  ASSERT_TRUE(shown);
  ASSERT_EQ(remarks_.Recordings.GetCount(), before + 1);
  const TRec* planned = remarks_.FindRecordOfCastOn(broadcast, recorder_->RecorderID);
  ASSERT_NE(planned, nullptr);
  EXPECT_EQ(planned->Name, title);
  EXPECT_TRUE(Beat([&] {
    return PluginCalls().find("RecordExternalItem " + title) != std::string::npos && planned->TransferState == 0;
  })) << PluginCalls();

  // One recording on the only recorder: deleted without a dialog.
  key = 'D';
  window.FormKeyDown(key, Qt::ControlModifier);
  EXPECT_TRUE(Beat([&] {
    return PluginCalls().find("DeleteExternalItem " + title) != std::string::npos &&
           remarks_.Recordings.GetCount() == before;
  })) << PluginCalls();
  EXPECT_TRUE(dialogs_.failures.empty());
}

// One Ctrl+R on the grid's broadcast asks once: the dialog's Escape ends the command.
TEST_F(RecordCommandTest, CtrlROnTheGridOpensTheRecordingDialogOnce) {
  TMainServices services = Services();
  services.Recorders = recorders_.get();
  TfrmMain& window = MakeWindow(services);
  Settle();
  ASSERT_NE(window.Browser->GetActiveDat(), nullptr);
  const int before = remarks_.Recordings.GetCount();
  ASSERT_TRUE(ShowActive(window));
  window.Browser->setFocus();
  int dialogs = 0;
  const int shown = CountModalWindows([] { UserKey(Qt::Key_R, Qt::ControlModifier); },
                                      [&](QWidget& modal) {
                                        dialogs += dynamic_cast<TfrmSetRecordTime*>(&modal) != nullptr;
                                        UserKey(Qt::Key_Escape);
                                      });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(remarks_.Recordings.GetCount(), before);
}

// The media-centre edition plans with the user's margins without asking, and its Ctrl+R deletes
// what is planned already.
TEST_F(RecordCommandTest, InTheMediaCentreEditionCtrlRTogglesTheRecording) {
  user_.RecorderValue1 = -5;
  TMainServices services = Services();
  services.Recorders = recorders_.get();
  services.Features.MediaCentre = true;
  services.Features.ShowRecordTimeDialog = false;
  TfrmMain& window = MakeWindow(services);
  Settle();
  TTVDat* cast = window.Browser->GetActiveDat();
  ASSERT_NE(cast, nullptr);
  TTVDat broadcast;
  broadcast.Assign(cast);

  int key = 'R';
  window.FormKeyDown(key, Qt::ControlModifier);
  const TRec* planned = remarks_.FindRecordOfCastOn(broadcast, recorder_->RecorderID);
  ASSERT_NE(planned, nullptr);
  EXPECT_EQ(std::lround((broadcast.Start - planned->Start) * 1440), 5);
  ASSERT_TRUE(Beat([&] { return planned->TransferState == 0; }));

  key = 'R';
  window.FormKeyDown(key, Qt::ControlModifier);
  EXPECT_TRUE(Beat([&] { return remarks_.FindRecordsOfCast(broadcast, 0).empty(); })) << PluginCalls();
}

}  // namespace
}  // namespace qv::test
