/*
 * Opens the channel info window for the two main window commands: one takes the channel of the
 * header, the other the current one in the list.
 */
#include "shell/startwin/channel_info_link.h"

#include "recording/manager/recorders.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "shell/startwin/main_command_link.h"
#include "ui/channellist/channel_box.h"

namespace qv {

void ShowChannelInfo(int ChannelId) {
  // The window is made on first use and kept, so later calls go on with the services and the
  // DebugMode taken then.
  if (!ChannelInfoWindow) {
    TChannelInfoServices services{GlobalSettings.get(), GlobalChannelSetup.get(), GlobalCountries.get(),
                                  [](const std::vector<std::string>* Lines) {
                                    // Looked up at each call, since there may be no recorders.
                                    if (GlobalRecorders) GlobalRecorders->SetChannelPositions(Lines);
                                  },
                                  DebugMode};
    ChannelInfoWindow = std::make_unique<TfrmChannelInfo>(std::move(services));
  }
  ChannelInfoWindow->ShowChannel(ChannelId);
}

void ConnectChannelInfo(TfrmMain& Main) {
  HandleMainCommand(Main, TfrmMain::cmdChannelInfo, [&Main] { ShowChannelInfo(Main.HeaderChannelId()); });
  HandleMainCommand(Main, TfrmMain::cmdListChannelInfo, [&Main] {
    // Without a current channel the command does nothing.
    if (const TChannel* channel = Main.ChannelBox->CurrentChannel()) ShowChannelInfo(channel->ID);
  });
}

}  // namespace qv
