#include "shell/startwin/channel_reload.h"

#include "shell/detail/detail_window.h"
#include "shell/heartbeat/heartbeat.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

// The new-channel report has no window of its own yet; its steps do nothing.
class TProgramChannelReload : public TChannelReloadSteps {
public:
  void BeginReload() override {
    if (MainWindow) MainWindow->BeginChannelReload();
    // Both hold copies of broadcasts of channels that may go.
    FreeAllNextViews();
    FreeDetailWindow();
    if (GlobalRemindScanner) GlobalRemindScanner->Pause();
  }
  void KeepOldChannels() override {}
  void LoadChannelFiles() override { ReloadBrandAndChannels(); }
  void HandOutChannels() override { qv::HandOutChannels(); }
  void ShowChannelChanges() override {}
  void EndReload() override {
    CopyBrandBannerPicture();
    if (MainWindow) MainWindow->EndChannelReload();
    if (GlobalRemindScanner) GlobalRemindScanner->Resume();
    if (GlobalLogoManager) GlobalLogoManager->RequestCheckNow();
  }
};

}  // namespace

void ReloadProgramChannelData() {
  TProgramChannelReload steps;
  RunChannelReload(steps);
}

}  // namespace qv
