/*
 * Puts the manager's surroundings under the test's control. The ManagerTest constructor points the
 * registry root and the manager's paths into one temporary folder, routes its dialogs and log into
 * plain vectors, and replaces the waits by empty functions, so they take no time. A test then adds
 * recorders, runs the task thread's work itself through RunCycle or Cycles, and reads what dialogs
 * and logged have gathered.
 */
#pragma once
// A recorder manager on temporary folders and registry, with scripted recorders, a clock the
// test moves, fake question dialogs and the task thread driven by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/user.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/clock.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/manager/recorders.h"
#include "recording/tasks/tests/scripted_recorder.h"

namespace qv::test {

class TFakeRecorderDialogs : public TRecorderDialogs {
public:
  struct TFailure {
    std::string text;
    std::string details;
    bool offeredMute = false;
  };
  std::vector<TFailure> failures;
  TDateTime muteAnswer = 0;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answerYes = true;

  // The second string is dropped. muteAnswer comes back only when a time choice was offered;
  // otherwise the answer is 0, whatever the test has set.
  TDateTime ShowTaskFailure(const std::string& Text, const std::string&, const std::string& Details,
                            bool OfferTimeChoice) override {
    failures.push_back({Text, Details, OfferTimeChoice});
    return OfferTimeChoice ? muteAnswer : 0;
  }
  void ShowRecorderMessage(const std::string& Text, std::int32_t) override { messages.push_back(Text); }
  bool AskYesNo(const std::string& Text, const std::string& Details) override {
    questions.push_back(Text + "|" + Details);
    return answerYes;
  }
};

class ManagerTest : public ::testing::Test {
protected:
  ManagerTest() {
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    recorders.RegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    recorders.RecordersIniPath = folder.Path() + "/recorders.ini";
    recorders.InterfacesFolder = folder.Path() + "/Interfaces/";
    recorders.UserFolder = folder.Path() + "/user";
    recorders.Dialogs = &dialogs;
    recorders.OnGetText = [](std::int32_t id) { return "<" + std::to_string(id) + ">"; };
    recorders.OnLog = [this](TRecorders*, std::uint8_t kind, const std::string& text) {
      logged.push_back(std::to_string(kind) + " " + text);
    };
    recorders.TaskThread().Sleep = [](int) {};
    recorders.BroadcastLookup().Sleep = [](int) {};
  }

  // The manager takes ownership; the reference lets the test go on scripting the recorder. The
  // downcast relies on WireRecorder returning the object it was given.
  TScriptedRecorder& Add(std::int32_t Id, const std::string& Name) {
    return static_cast<TScriptedRecorder&>(*recorders.WireRecorder(std::make_unique<TScriptedRecorder>(Id, Name)));
  }

  void MakeInterface(const std::string& Name, const std::string& Ini) {
    const std::string path = recorders.InterfacesFolder + Name;
    std::filesystem::create_directories(path);
    if (!Ini.empty()) std::ofstream(path + "/recorder.ini") << Ini;
  }

  void Advance(int Seconds) {
    unixMs += Seconds * 1000LL;
    bootMs += Seconds * 1000LL;
  }

  // Thread cycles a few seconds apart, so that status passes and retries come due.
  void Cycles(int Count, int StepSeconds = 1) {
    // The clock moves after each cycle: Cycles(4) runs at 0, 1, 2 and 3 seconds and leaves the
    // clock 4 seconds on.
    for (int i = 0; i < Count; ++i) {
      recorders.TaskThread().RunCycle();
      Advance(StepSeconds);
    }
  }

  TDateTime Now() const { return UserClockNow(); }

  std::int64_t unixMs = DateTimeToUnixMilliseconds(EncodeDate(2026, 12, 15) + 10.0 / 24.0);
  std::int64_t bootMs = 3600000;
  ScopedClockOverride clock{{[this] { return unixMs; }, [this] { return bootMs; }}};
  TempFolder folder;
  ScopedEnvironment env;
  TFakeRecorderDialogs dialogs;
  std::vector<std::string> logged;
  // Declared last and so destroyed first: it holds a pointer to dialogs and a log callback that
  // writes to logged, and both must outlive it.
  TRecorders recorders;
};

}  // namespace qv::test
