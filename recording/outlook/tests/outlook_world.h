/*
 * Gives each test a private registry, folder and COM apartment, and short ways to look into the
 * fake calendar and change it. The constructor redirects the registry before anything can be
 * registered, and StartOutlook then registers the fake and keeps one object of it. Items, Count,
 * Appointment and Plant all go through that object, so StartOutlook has to come first. Prepare
 * points a recorder at the same folders, so both sides meet in one place.
 */
#pragma once
// The calendar program as the recorder meets it in tests: the fake registered in a registry of
// the test's own with an empty calendar, reached as the test's own client, and an interface
// folder that may hold the fake setup library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "peers/fakeoutlook/outlook_objects.h"
#include "platform/com/apartment.h"
#include "platform/com/late_binding.h"
#include "platform/com/registration.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/outlook/recorder_outlook.h"

namespace qv::test {

// Not copyable, because the destructor leaves the apartment the constructor entered and a copy
// would leave it twice.
class TOutlookWorld {
public:
  TOutlookWorld() {
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    std::filesystem::create_directories(InterfaceFolder());
    CoInitialize(nullptr);
  }
  ~TOutlookWorld() {
    // Members are destroyed after this body, which would be too late: the object must be released
    // while the apartment still exists.
    outlook = TAutoObject();
    CoUninitialize();
  }
  TOutlookWorld(const TOutlookWorld&) = delete;
  TOutlookWorld& operator=(const TOutlookWorld&) = delete;

  // A failed registration ends this helper, and the test carries on after it.
  void StartOutlook() {
    ASSERT_EQ(RegisterServerLibrary(QV_FAKEOUTLOOK, TRegistrationScope::PerUser, true), 0);
    outlook = TAutoObject::Create(FakeOutlookProgId);
    outlook.Call("QvFakeReset");
  }
  // Answers holds lines such as "busy=3" or "result=1" for the fake library to give back. Call it
  // once per test, since creating the link throws when it already exists.
  void InstallCalpane(const std::string& Answers = "") const {
    std::filesystem::create_symlink(QV_FAKECALPANE, InterfaceFolder() + "/Calpane.so");
    std::ofstream(InterfaceFolder() + "/Calpane.answers") << Answers;
  }
  // Gives an empty string as long as no log file has been written.
  std::string CalpaneCalls() const {
    std::ifstream in(InterfaceFolder() + "/Calpane.calls");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Prepare(TRecorderOutlook& Recorder) const {
    Recorder.RecorderID = OutlookRecorderId;
    Recorder.InterfaceFolder = InterfaceFolder();
    Recorder.SettingsFolder = folder.Path() + "/settings";
  }

  // Walks down from the application on each call, so the result shows what the recorder has
  // changed meanwhile.
  TAutoObject Items() const { return outlook.Object("GetNamespace", {TVariant("MAPI")})
                                        .Object("GetDefaultFolder", {TVariant(9)})
                                        .Object("Items"); }
  std::int32_t Count() const { return Items().Read("Count").ToInt(); }
  // Index counts from 1, as in the calendar program.
  TAutoObject Appointment(std::int32_t Index) const { return Items().Object("Item", {TVariant(Index)}); }
  // An appointment as another program would leave it.
  void Plant(const std::string& Subject, TDateTime Start, const std::string& Body, const std::string& Categories) const {
    const TAutoObject appointment = Items().Object("Add", {TVariant(1)});
    appointment.Write("Subject", TVariant(Subject));
    appointment.Write("Start", TVariant::Date(Start));
    appointment.Write("Duration", TVariant(std::int32_t{60}));
    appointment.Write("Body", TVariant(Body));
    appointment.Write("Categories", TVariant(Categories));
    appointment.Call("Save");
  }

  std::string InterfaceFolder() const { return folder.Path() + "/Outlook"; }

  // Declared first and so destroyed last, after the environment and the calendar object that
  // depend on it.
  TempFolder folder;
  ScopedEnvironment env;
  TAutoObject outlook;
};

}  // namespace qv::test
