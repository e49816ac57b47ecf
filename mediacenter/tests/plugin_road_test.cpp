// The whole road: Quorvane's plug-in recorder loads the forwarding plug-in, which starts
// Recbridge on demand over the bus, which plans on the fake back end.
#include <signal.h>

#include "foundation/time/date_time_utils.h"
#include "mediacenter/tests/recbridge_fixture.h"
#include "platform/core/tests/child_processes.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/tests/test_core_application.h"
#include "recording/recorders/recorder_dll.h"

namespace qv::test {
namespace {

class PluginRoadTest : public RecbridgeFixture {
protected:
  void SetUp() override {
    TestCoreApplication();
    RecbridgeFixture::SetUp();
    ASSERT_EQ(RunRecbridgeSwitch("-RegServerPerUser"), 0);
  }

  // Recorder 12 on the forwarding plug-in, with its settings in the test's folder.
  void UseThePlugin(TRecorderDLL& recorder) const {
    const std::string plugin = QV_RECBRIDGEPLUG;
    recorder.RecorderID = 12;
    recorder.InterfaceFolder = plugin.substr(0, plugin.rfind('/'));
    recorder.DllName = plugin.substr(plugin.rfind('/') + 1);
    recorder.SettingsFolder = folder_.Path() + "/Interfaces/Recbridge";
  }
};

TEST_F(PluginRoadTest, AMarkBecomesAManagedItemAndItsExternalIdComesBack) {
  TRecorderDLL recorder;
  UseThePlugin(recorder);
  recorder.ProgramVersion = "4.21";
  ASSERT_FALSE(RecbridgeServed());
  ASSERT_EQ(recorder.Initialize(), 0);
  EXPECT_TRUE(recorder.Initialized);
  EXPECT_TRUE(RecbridgeServed());
  EXPECT_TRUE(recorder.CanAddRecord && recorder.CanDeleteRecord);

  TSIFI item;
  item.Title = "Tatort: Bärenjagd";
  item.ShortDesc = "Krimi";
  item.ChID = 71;
  item.Kanum = 1234567;
  item.ChannelPos = 7;
  item.UTCTimeStart = EncodeDate(2099, 12, 18) + EncodeTime(20, 15, 0, 0);
  item.UTCTimeEnd = item.UTCTimeStart + EncodeTime(1, 30, 0, 0);
  item.TimeStart = item.UTCTimeStart + EncodeTime(1, 0, 0, 0);
  item.TimeEnd = item.UTCTimeEnd + EncodeTime(1, 0, 0, 0);
  ASSERT_EQ(recorder.AddRecord(item), 0);
  EXPECT_EQ(item.ExtRecID3.rfind("wmc-", 0), 0u) << item.ExtRecID3;
  // The service's back end is in Recbridge's process, not here: its id is what crossed.
  EXPECT_EQ(BackEndPlanned(), "");

  item.ChannelPos = -1;
  EXPECT_EQ(recorder.DeleteRecord(item), RecUnknownChannel);
  item.ChannelPos = 7;
  EXPECT_EQ(recorder.DeleteRecord(item), 0);

  recorder.Shutdown();
  EXPECT_TRUE(WaitUntil([] { return !RecbridgeServed(); }, 15));
}

// The process that serves the service's bus name, 0 for none.
pid_t RecbridgeProcess() {
  const auto pid = SessionBus().interface()->servicePid(
      QString::fromStdString(ClassBusName(CLSID_WMCRecord)));
  return pid.isValid() ? static_cast<pid_t>(pid.value()) : 0;
}

TEST_F(PluginRoadTest, AConnectAfterTheServiceDiedReachesANewService) {
  TRecorderDLL recorder;
  UseThePlugin(recorder);
  ASSERT_EQ(recorder.Initialize(), 0);
  const pid_t first = RecbridgeProcess();
  ASSERT_NE(first, 0);
  ::kill(first, SIGKILL);
  ASSERT_TRUE(WaitUntil([] { return !RecbridgeServed(); }));

  EXPECT_EQ(recorder.Initialize(), 0);
  const pid_t second = RecbridgeProcess();
  EXPECT_NE(second, 0);
  EXPECT_NE(second, first);
  TSIFI item;
  item.Title = "Tatort";
  item.ChannelPos = 7;
  item.UTCTimeStart = EncodeDate(2099, 12, 18) + EncodeTime(20, 15, 0, 0);
  item.UTCTimeEnd = item.UTCTimeStart + EncodeTime(1, 30, 0, 0);
  item.TimeStart = item.UTCTimeStart;
  item.TimeEnd = item.UTCTimeEnd;
  EXPECT_EQ(recorder.AddRecord(item), 0);
  EXPECT_EQ(item.ExtRecID3.rfind("wmc-", 0), 0u) << item.ExtRecID3;
  recorder.Shutdown();
  EXPECT_TRUE(WaitUntil([] { return !RecbridgeServed(); }, 15));
}

}  // namespace
}  // namespace qv::test
