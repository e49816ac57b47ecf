#pragma once
// What the service's tests share: a temporary registry with the fake back end registered for
// this user, the apartment, and items to plan.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "mediacenter/wmc_record_interface.h"
#include "platform/com/remote/com_bus_names.h"
#include "platform/core/process.h"
#include "platform/com/apartment.h"
#include "platform/com/registration.h"
#include "platform/core/library.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/ipc/session_bus.h"

namespace qv::test {

// Some program owns the service's bus name.
inline bool RecbridgeServed() {
  const auto owned = SessionBus().interface()->isServiceRegistered(
      QString::fromStdString(ClassBusName(CLSID_WMCRecord)));
  return owned.isValid() && owned.value();
}

// Recbridge's exit code for one switch, -1 when it does not end in time.
inline int RunRecbridgeSwitch(const std::string& option) {
  TProcess run = TProcess::Start(QV_RECBRIDGE, {option});
  if (!run.WaitFor(15000)) return -1;
  return static_cast<int>(run.ExitCode());
}

class RecbridgeFixture : public ::testing::Test {
protected:
  void SetUp() override {
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    env_.Set("QUORVANE_APPDATA", folder_.Path() + "/appdata");
    env_.Set("FAKEFERNCAST_PLAN_RESULT", std::nullopt);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(RegisterServerLibrary(QV_FAKEFERNCAST, TRegistrationScope::PerUser, true), S_OK);
  }
  void TearDown() override { CoUninitialize(); }

  // What the back end's last plan got, "title|short|start|record id|channel|id|kanum|
  // duration|quality".
  static std::string BackEndPlanned() {
    const auto library = TLibrary::Load(QV_FAKEFERNCAST);
    char buffer[512] = {};
    library->Bind<void(char*, std::size_t)>("FakeFerncastPlanned")(buffer, sizeof buffer);
    return buffer;
  }

  TempFolder folder_;
  ScopedEnvironment env_;
};

// An item to plan that passes every check, ending in 2099.
struct TRecordItem {
  DllSIFICustom item{};
  explicit TRecordItem(const char* title = "Tatort", double position = 7) {
    item.bstrTitle = SysAllocStringUtf8(title);
    item.nChID = 71;
    item.nKanum = 1234567;
    item.channelPos = position;
    std::memcpy(item.UTCTimeStart, "20991218 20150000", 18);
    std::memcpy(item.UTCTimeEnd, "20991218 21450000", 18);
    item.nDuration = 90;
    item.bstrShortDesc = SysAllocStringUtf8("Krimi");
    item.nQualityLevel1 = 2;
    item.bstrExtRecID3 = SysAllocStringUtf8("old");
  }
  ~TRecordItem() { ClearRecordItem(item); }
  std::string Id() const { return BstrToUtf8(item.bstrExtRecID3); }
};

}  // namespace qv::test
