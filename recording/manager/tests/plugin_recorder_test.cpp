// A plug-in recorder on the real task thread: callbacks that arrive while it is being switched
// off never reach its library, the main thread never waits behind a slow plug-in call, and the
// end gives up a call that does not return.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/library.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/manager/recorders.h"
#include "recording/manager/tests/manager_fixture.h"
#include "recording/recorders/recorder_dll.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string FakePluginFile() { return std::string(QV_FAKEPLUGIN_DIR) + "/fakeplugin.so"; }

class PluginRecorderTest : public ::testing::Test {
protected:
  PluginRecorderTest() {
    const std::string interfaces = folder.Path() + "/Interfaces/";
    std::filesystem::create_directories(interfaces + "Fake");
    std::filesystem::create_symlink(FakePluginFile(), interfaces + "Fake/fakeplugin.so");
    std::ofstream(interfaces + "Fake/recorder.ini") << "recordertype=rct_dll\ndll=fakeplugin.so\n";
    recorders->InterfacesFolder = interfaces;
    recorders->UserFolder = folder.Path() + "/user";
    recorders->Dialogs = &dialogs;
    window = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      recorders->HandleMessage(msg, wParam, lParam);
      return LRESULT{0};
    });
    recorders->LoadInterfaces(window);
    recorders->AssignMissingIDs();
    recorder = static_cast<TRecorderDLL*>(recorders->FindRecorderByFolder("Fake"));
    recorders->StartTaskThread();
  }
  ~PluginRecorderTest() override {
    recorders.reset();
    DeallocateHWnd(window);
  }

  // Beats the heart and pumps the main thread's messages until Done or the time is up.
  template <class TDone>
  bool PumpUntil(TDone Done, int Ms = 5000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(Ms);
    while (!Done()) {
      if (Clock::now() > deadline) return false;
      recorders->Tick();
      ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  void SwitchOn() {
    recorders->ActivateRecorder(recorder->RecorderID);
    ASSERT_TRUE(PumpUntil([&] {
      return recorder->Initialized && TasksDone() && !recorders->TaskThread().Busy() &&
             recorders->TaskThread().RecorderWindowsExist();
    }));
  }

  bool TasksDone() {
    TCriticalSectionGuard guard(recorders->TaskLock());
    return recorders->TaskQueue().empty();
  }

  TempFolder folder;
  TFakeRecorderDialogs dialogs;
  std::unique_ptr<TRecorders> recorders = std::make_unique<TRecorders>();
  HWND window = 0;
  TRecorderDLL* recorder = nullptr;
};

// The test holds no handle of its own on the library here: switched off, it is really gone.
TEST_F(PluginRecorderTest, CallbacksWhileSwitchingOffNeverReachTheUnloadedLibrary) {
  ASSERT_NE(recorder, nullptr);
  for (const bool switchOff : {true, false}) {
    for (const int delayMs : {0, 20, 40, 60, 80, 110, 150}) {
      SwitchOn();
      const auto posted = Clock::now() + std::chrono::milliseconds(delayMs);
      if (switchOff) {
        recorders->SwitchOffRecorder(recorder->RecorderID);
      } else {
        recorders->FinalizeRecorder(recorder->RecorderID);
      }
      PumpUntil([&] { return Clock::now() >= posted; });
      for (const LPARAM kind : {1, 2, 3, 6}) {
        PostMessage(window, WM_QV_RECORDERCALLBACK, static_cast<WPARAM>(recorder->RecorderID), kind);
      }
      ASSERT_TRUE(PumpUntil([&] { return TasksDone() && !recorder->Loaded() && !recorders->TaskThread().Busy(); }))
          << delayMs;
      // What a busy plug-in left for later is dropped, not delivered to the unloaded one.
      PumpUntil([] { return false; }, 30);
      EXPECT_FALSE(recorder->Initialized);
    }
  }
}

class FakePluginControl {
public:
  FakePluginControl() : library_(TLibrary::Load(FakePluginFile())) {}
  void SetDelay(int Ms) const { library_->Bind<void(int)>("FakeControlSetDelay")(Ms); }
  std::string Calls() const {
    std::string buffer(1 << 16, '\0');
    library_->Bind<void(char*, size_t)>("FakeControlCalls")(buffer.data(), buffer.size());
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  }
  void Reset() const { library_->Bind<void()>("FakeControlReset")(); }
  bool CallInside() const { return library_->Bind<int()>("FakeControlInside")() > 0; }

private:
  std::unique_ptr<TLibrary> library_;
};

TEST_F(PluginRecorderTest, TheMainThreadDoesNotWaitBehindASlowPluginCall) {
  constexpr int CallMs = 1500;
  // Generous: the waits are bounded by a fraction of that.
  constexpr double CeilingMs = 800;
  FakePluginControl plugin;
  SwitchOn();
  plugin.Reset();
  plugin.SetDelay(CallMs);
  recorders->SwitchChannel(4711, 0, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return plugin.CallInside(); }));
  // The plug-in sleeps inside the task thread's call now; no other call may start meanwhile.
  plugin.SetDelay(0);
  const auto timed = [](auto Step) {
    const auto start = Clock::now();
    Step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  EXPECT_LT(timed([&] { recorders->ShowRecorderSetup(recorder->RecorderID); }), CeilingMs);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("recorder is bussy"), std::string::npos);
  PostMessage(window, WM_QV_RECORDERCALLBACK, static_cast<WPARAM>(recorder->RecorderID), 6);
  EXPECT_LT(timed([&] { ProcessMessages(); }), CeilingMs);
  EXPECT_LT(timed([&] { recorders->Tick(); }), CeilingMs);
  EXPECT_TRUE(plugin.CallInside());
  // Once the call is over, the callback held back is delivered.
  EXPECT_TRUE(PumpUntil([&] { return plugin.Calls().find("GetRecorderConnectStatus") != std::string::npos; }));
}

TEST_F(PluginRecorderTest, TheEndGivesUpACallThatDoesNotReturn) {
#ifdef __SANITIZE_THREAD__
  // The thread given up still holds what it read before its call, while the end frees the
  // rest: left to the process's end, which the thread checker cannot know of.
  GTEST_SKIP() << "not under ThreadSanitizer";
#endif
  FakePluginControl plugin;
  SwitchOn();
  // Far longer than the end waits, so that a loaded machine cannot let the call end first.
  plugin.SetDelay(TRecorders::AbandonCallAfterMs + 8000);
  recorders->SwitchChannel(4711, 0, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return plugin.CallInside(); }));
  plugin.SetDelay(0);
  const auto start = Clock::now();
  recorders.reset();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // Given up, not waited for: the call is still inside the plug-in when the end is over.
  EXPECT_TRUE(plugin.CallInside());
  EXPECT_GE(ms, TRecorders::AbandonCallAfterMs - 100);
}

TEST(PluginRecorderSettings, ASectionOfAKindThisBuildDoesNotKnowSurvivesAStart) {
  TempFolder folder;
  ScopedEnvironment env;
  env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
  const std::string interfaces = folder.Path() + "/Interfaces/";
  std::filesystem::create_directories(interfaces + "Future");
  std::ofstream(interfaces + "Future/recorder.ini") << "recordertype=rct_future\n";
  const std::string ini = folder.Path() + "/recorders.ini";
  std::ofstream(ini) << "[Future]\nID=104\nactive=2\n[Gone]\nID=105\nactive=1\n";
  TRecorders recorders;
  recorders.InterfacesFolder = interfaces;
  recorders.RecordersIniPath = ini;
  recorders.LoadInterfaces(0);
  recorders.ActivateRecorders();
  recorders.PrepareShutdown();
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Future]"), std::string::npos) << text;
  EXPECT_NE(text.find("ID=104"), std::string::npos) << text;
  EXPECT_NE(text.find("active=2"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Gone]"), std::string::npos) << text;
}

}  // namespace
}  // namespace qv::test
