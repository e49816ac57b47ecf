#include "shell/startwin/channel_reload.h"

#include "shell/heartbeat/heartbeat.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

// The second programme views, the detail window and the new-channel report have no windows of
// their own yet; their steps do nothing.
class TProgramChannelReload : public TChannelReloadSteps {
public:
  void BeginReload() override {
    if (MainWindow) MainWindow->BeginChannelReload();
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
