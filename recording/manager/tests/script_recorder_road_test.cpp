// Recordings through the recorders that drive outside programs from command templates: the
// marks store, the task thread, the recorder and the fake recording program, which logs the
// arguments it was started with.
#include <gtest/gtest.h>

#include "foundation/listings/channel.h"
#include "foundation/time/date_time_utils.h"
#include "peers/fakerec/fakerec_log.h"
#include "platform/core/registry.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/manager/recorders.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/manager/tests/road_support.h"
#include "recording/marks/remarks.h"
#include "recording/scripts/recorder_magix.h"

namespace qv::test {
namespace {

// Runs a script-driven recorder with everything it reads and writes below one temp folder. A test
// first writes its script and settings, then calls SwitchOn, then Plan, and finally pumps until
// the log and the store show the result.
class ScriptRecorderRoadTest : public ::testing::Test {
protected:
  ScriptRecorderRoadTest() {
    // Both variables are set before the manager loads an interface or starts a program. The log
    // path is the one Runs() reads back.
    env.Set("FAKEREC_LOG", Log());
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    recorders->InterfacesFolder = folder.Path() + "/Interfaces/";
    recorders->UserFolder = folder.Path() + "/user";
    recorders->Dialogs = &dialogs;
    ConnectRecordersToRemarks(*recorders, remarks);
    channel.ID = 11;
    channel.Kanum = 4711;
    channel.NameShort = "Das Erste";
    recorders->AssignChannels({&channel});
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      recorders->HandleMessage(msg, wParam, lParam);
      return LRESULT{0};
    });
  }
  ~ScriptRecorderRoadTest() override {
    // The manager goes first, because its task thread and the window's handler work with the
    // window, the dialogs and the store, which must outlast it.
    recorders.reset();
    DeallocateHWnd(window);
  }

  std::string Log() const { return folder.Path() + "/fakerec.log"; }

  // The interface folder, loaded and switched on.
  TRecorder& SwitchOn(const std::string& Folder, const std::string& Kind) {
    // The order matters: LoadInterfaces needs the folder with its recorder.ini, and
    // ActivateRecorder needs the id that AssignMissingIDs may have to give. Only then does the
    // task thread start, and the wait ends when it has initialised the recorder. The manager keeps
    // ownership of the returned recorder.
    WriteWithFolders(recorders->InterfacesFolder + Folder + "/recorder.ini", "recordertype=" + Kind + "\n");
    recorders->LoadInterfaces(window);
    recorders->AssignMissingIDs();
    TRecorder* recorder = recorders->FindRecorderByFolder(Folder);
    EXPECT_NE(recorder, nullptr);
    recorders->ActivateRecorder(recorder->RecorderID);
    recorders->StartTaskThread();
    EXPECT_TRUE(PumpUntil([&] { return recorder->Initialized.load(); }));
    return *recorder;
  }

  TRec* Plan(std::int32_t RecorderId, const std::string& Title) {
    TRec rec;
    rec.RecorderId = RecorderId;
    rec.Name = rec.Cast->Title = Title;
    rec.Cast->ChannelId = channel.ID;
    rec.Cast->Kanum = channel.Kanum;
    rec.Start = rec.Cast->Start = EncodeDate(2030, 3, 5) + EncodeTime(23, 30, 0, 0);
    // 90 / 1440 of a day is 90 minutes, so the recording runs over midnight, from 23:30 on 5 March
    // to 01:00 on 6 March.
    rec.Stop = rec.Cast->Stop = rec.Start + 90 / 1440.0;
    return remarks.AddRecord(rec, 0, false, 0);
  }

  // One entry for each start of the fake program, holding the arguments it received in order.
  TFakerecRuns Runs() const { return FakerecRuns(Log()); }

  bool PumpUntil(const std::function<bool()>& Done) { return PumpRoadUntil(*recorders, remarks, Done); }
  bool InStep() const { return RecordingsInStep(remarks); }

  TempFolder folder;
  ScopedEnvironment env;
  TChannel channel;
  TRemarks remarks;
  TFakeRecorderDialogs dialogs;
  std::unique_ptr<TRecorders> recorders = std::make_unique<TRecorders>();
  HWND window = 0;
};

// A title that tries to pass an option of its own stays one argument.
constexpr char Title[] = "Tatort: \"Die Falle\" -x";

TEST_F(ScriptRecorderRoadTest, AScriptRecordingIsPlannedAndDeletedThroughTheOutsideProgram) {
  const std::string iface = recorders->InterfacesFolder + "Skript";
  // One line serves adding and one deleting. The letters after the options are placeholders: u
  // becomes the channel's Kanum filled up to seven digits (4711 gives 0004711), j the length in
  // minutes, # the title and s the channel's short name.
  WriteWithFolders(iface + "/rec.txt", std::string("dorecordwaitfor ") + QV_FAKEREC +
                                " -c u -b dd.mm.yyyy hh:nn -l j -t # -z s\n" + "dodeletewaitfor " + QV_FAKEREC +
                                " -x u\n");
  // The settings name the script file without a path, and it lies in the interface folder. They
  // have to be written before SwitchOn loads and initialises the recorder.
  WriteWithFolders(recorders->UserFolder + "/Interfaces/Skript/setup.xml",
        "<?xml version='1.0' encoding='UTF-8' ?><recorder><settings><private><ScriptFile>rec.txt"
        "</ScriptFile></private></settings></recorder>");
  TRecorder& recorder = SwitchOn("Skript", "rct_script");
  EXPECT_EQ(recorder.Name, "Scriptinterface");

  TRec* rec = Plan(recorder.RecorderID, Title);
  ASSERT_NE(rec, nullptr);
  // Both conditions are needed: the program can have logged its start before the result is back in
  // the store, and ResultCode is read right after.
  ASSERT_TRUE(PumpUntil([&] { return Runs().size() == 1 && InStep(); })) << TextSoFar(Log());
  // The date and time in the template become two arguments, while the title stays one. Its colon
  // turns into a blank and its quotes are dropped, so the "-x" inside it cannot act as the
  // program's delete option.
  EXPECT_EQ(Runs()[0], (std::vector<std::string>{"-c", "0004711", "-b", "05.03.2030", "23:30", "-l", "90", "-t",
                                                 "Tatort  Die Falle -x", "-z", "Das Erste"}));
  EXPECT_EQ(rec->ResultCode, 0);
  EXPECT_TRUE(dialogs.failures.empty());

  remarks.DeleteRecord(*rec, 0, true);
  // The recording leaves the store only after the delete command has run, so rec must not be used
  // beyond this point.
  ASSERT_TRUE(PumpUntil([&] { return Runs().size() == 2 && RecordingCount(remarks) == 0; }));
  EXPECT_EQ(Runs()[1], (std::vector<std::string>{"-x", "0004711"}));
}

TEST_F(ScriptRecorderRoadTest, AVideoEditorRecordingReachesTheProgramTheRegistryNames) {
  const std::string script = folder.Path() + "/Magix/quorvane.txt";
  WriteWithFolders(script, std::string("dorecordwaitfor ") + QV_FAKEREC + " -c u -t * -l j\n");
  // The recorder finds its script through this registry value, so key and value must exist before
  // SwitchOn.
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKey(TRecorderMagix::RegistryKey, true));
  registry.WriteString(TRecorderMagix::RegistryValue, script);
  TRecorder& recorder = SwitchOn("Magix 2005", "rct_magix2005");
  EXPECT_EQ(recorder.RecorderID, 6);

  TRec* rec = Plan(6, Title);
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Runs().size() == 1 && InStep(); })) << TextSoFar(Log());
  // The placeholder * treats the title differently from #: blanks go, while the colon and the
  // quotes stay, so "Die Falle" arrives as "DieFalle" with its quotes, still within one argument.
  EXPECT_EQ(Runs()[0], (std::vector<std::string>{"-c", "0004711", "-t", "Tatort:\"DieFalle\"-x", "-l", "90"}));
  EXPECT_EQ(rec->ResultCode, 0);
}

}  // namespace
}  // namespace qv::test
