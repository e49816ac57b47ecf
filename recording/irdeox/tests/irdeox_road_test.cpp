// Recordings through the video-recorder program recorder, end to end: the marks store, the
// task thread, the recorder and the fake IRdeoX in its own process; and back, a recording made
// on IRdeoX's side through the start window's bus window and the manager into the store, its
// answer passed back to IRdeoX.
#include <gtest/gtest.h>

#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/irdeox/recorder_irdeox.h"
#include "recording/irdeox/tests/fake_irdeox.h"
#include "recording/manager/tests/road_support.h"

namespace qv::test {
namespace {

class IRdeoRoadTest : public ::testing::Test, public TRecorderRoad {
protected:
  IRdeoRoadTest() {
    TestCoreApplication();
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    UseFolder(folder.Path());
  }
  ~IRdeoRoadTest() override { recorders.reset(); }

  TempFolder folder;
  ScopedEnvironment env;
  TIpcWindow published{StandInClass, StandInTitle, window, {{}, true, {}}};
};

TEST_F(IRdeoRoadTest, RecordingsGoToIRdeoXAndComeBackFromIt) {
  ASSERT_TRUE(published.Registered());
  FakeIRdeoX fake({"1", "", "after6", "6",
                   "rec_item[0];titel=>Heute Journal<;kanum=0004711;start=050320302200;stop=050320302230;"});
  TRecorder* recorder = Activate(IRdeoRecorderId, "IRdeoX", "rct_IRdeoX");
  ASSERT_NE(dynamic_cast<TRecorderIRdeoVCR*>(recorder), nullptr);

  ASSERT_NE(Plan(IRdeoRecorderId, "Abend Show"), nullptr);
  const auto road = [this] {
    recorders->Tick();
    remarks.TimerTick();
    ProcessMessages();
  };
  ASSERT_TRUE(fake.WaitFor("sent 6", road)) << fake.Output();
  EXPECT_TRUE(PumpUntil([&] { return InStep(); }));
  EXPECT_NE(fake.Output().find("got 6 rec_item[0];titel=>Abend Show<;kanum=0000512;start=050320302015;"
                               "stop=050320302145;\\0\n"),
            std::string::npos);
  // IRdeoX's own recording is in the store, and IRdeoX was told it was taken.
  EXPECT_NE(fake.Output().find("sent 6 1\n"), std::string::npos) << fake.Output();
  EXPECT_EQ(RecordingCount(remarks), 2);
}

}  // namespace
}  // namespace qv::test
