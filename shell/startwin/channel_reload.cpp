/*
 * Puts the program's global services behind the steps of a channel reload and lets
 * RunChannelReload drive them. KeepOldChannels parks the old channels in the NewChannelInfoWindow
 * cell, and ShowChannelChanges gives that same window the new ones and frees it. So
 * KeepOldChannels has to run before LoadChannelFiles and before ShowChannelChanges, which uses the
 * cell without a null test.
 */
#include "shell/startwin/channel_reload.h"

#include "options/newchannels/frm_new_channel_user_info.h"
#include "shell/detail/detail_window.h"
#include "shell/heartbeat/heartbeat.h"
#include "shell/nextview/next_view_list.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

TNewChannelServices NewChannelServices() {
  const TModifier* edition = GlobalModifier.get();
  return {.ChannelChangeInfo = edition && edition->ChannelChangeInfo != 0,
          .HeadEndSelection = edition && edition->HeadEndSelection != 0,
          .Inventory = GlobalFileControl.get()};
}

class TProgramChannelReload : public TChannelReloadSteps {
public:
  void BeginReload() override {
    if (MainWindow) MainWindow->BeginChannelReload();
    // Both hold copies of broadcasts of channels that may go.
    FreeAllNextViews();
    FreeDetailWindow();
    if (GlobalRemindScanner) GlobalRemindScanner->Pause();
  }
  void KeepOldChannels() override {
    NewChannelInfoWindow = std::make_unique<TfrmNewChannelUserInfo>(NewChannelServices());
    NewChannelInfoWindow->SetOldChannels(*GlobalChannelSetup);
  }
  void LoadChannelFiles() override { ReloadBrandAndChannels(); }
  // The qv:: is needed: an unqualified call would find this method itself and recurse without end.
  void HandOutChannels() override { qv::HandOutChannels(); }
  void ShowChannelChanges() override {
    NewChannelInfoWindow->ShowChanges(*GlobalChannelSetup, GlobalSettings.get());
    NewChannelInfoWindow.reset();
  }
  void EndReload() override {
    CopyBrandBannerPicture();
    if (MainWindow) MainWindow->EndChannelReload();
    // Pairs with the Pause in BeginReload, so a reload that began has to reach this step.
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
