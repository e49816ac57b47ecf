// Another program asks the running start window for the on-screen info over the bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <QProcess>

#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "options/overlay/show_cast_info.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "shell/startwin/frm_start.h"

namespace qv {
namespace {

class CastInfoTest : public ::testing::Test {
protected:
  CastInfoTest() {
    TestApplication();
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
  }

  // The answer the other program prints; the call reaches this process's event loop while the
  // other program waits for it.
  static std::string SendFromOtherProgram(const QString& Message, WPARAM WParam, LPARAM LParam) {
    QProcess other;
    other.start(QStringLiteral(QV_IPC_PROBE), {"send", StartWindowClass, QString::fromStdString(GlobalProductName),
                                               Message, QString::number(WParam), QString::number(LParam)});
    for (int i = 0; i < 1000 && other.state() != QProcess::NotRunning; ++i) {
      other.waitForFinished(10);
      QCoreApplication::processEvents();
    }
    return other.readAllStandardOutput().trimmed().toStdString();
  }

  TStartProfile profile;
  TQtMessagePump pump;
};

TEST_F(CastInfoTest, ASecondProgramOpensTheOnScreenInfoOverTheBus) {
  profile.WriteSettings();
  {
    TfrmStart start;
    ASSERT_TRUE(ProcessEventsUntil([] { return MainWindow && MainWindow->isVisible() && MainWindow->MainTVD().GetCount() > 0; }));
    const std::int32_t channel = GlobalChannelSetup->GetCurrentGroup()->GetKey(0);
    const std::int32_t kanum = GlobalChannelSetup->GetKanumOf(channel);
    EXPECT_EQ(SendFromOtherProgram(ShowCastInfoMessageName, static_cast<WPARAM>(kanum), 200 << 16 | 150), "0");
    ASSERT_NE(OverlayInfoWindow, nullptr);
    EXPECT_TRUE(OverlayInfoWindow->isVisible());
    EXPECT_EQ(OverlayInfoWindow->ChannelId(), channel);
    EXPECT_EQ(OverlayInfoWindow->pos(), QPoint(200, 150));
    // The running broadcast comes from the day-file cache.
    ASSERT_TRUE(ProcessEventsUntil([] { return OverlayInfoWindow && OverlayInfoWindow->Shown(); }));
    EXPECT_EQ(OverlayInfoWindow->Shown()->ChannelId, channel);
    EXPECT_EQ(OverlayInfoWindow->labTitel->text().toStdString(), OverlayInfoWindow->Shown()->Title);
    SaveSnapshot(RenderWidget(*OverlayInfoWindow), "overlay_info_from_bus");

    // Its time's end lets the cache's client go at once, before the window is freed.
    const TVD* data = &OverlayInfoWindow->Data();
    OverlayInfoWindow->CloseTimerTimer();
    EXPECT_EQ(OverlayInfoWindow, nullptr);
    EXPECT_EQ(std::ranges::count(GlobalVDSocket->Clients(), data), 0);
    EXPECT_EQ(SendFromOtherProgram(ShowCastInfoMessageName, static_cast<WPARAM>(kanum), 0), "0");
    ASSERT_NE(OverlayInfoWindow, nullptr);
  }
  // The shutdown freed the open one before the cache its data base is a client of.
  EXPECT_EQ(OverlayInfoWindow, nullptr);
}

}  // namespace
}  // namespace qv
