#include "platform/ipc/session_bus.h"

#include <gtest/gtest.h>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "platform/ipc/tests/peer_run.h"

namespace qv {
namespace {

// The probe only opens the bus, slows its thread's end down and returns from main: still it
// ends only once that thread has written its mark.
TEST(SessionBusTest, ProgramThatOpenedTheBusEndsOnlyAfterItsThread) {
  TempFolder folder;
  const std::string mark = folder.Path() + "/bus-thread-ended";
  RunPeer(QStringLiteral(QV_IPC_PROBE),
          {QStringLiteral("bus-end-mark"), QString::fromStdString(mark)});
  EXPECT_EQ(TryReadWholeFileText(mark).value_or(""), "ended\n");
}

}  // namespace
}  // namespace qv
