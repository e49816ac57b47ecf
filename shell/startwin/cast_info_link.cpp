/*
 * Connects the broadcast overlay to the program's global services and opens it for a message from
 * the bus.
 */
#include "shell/startwin/cast_info_link.h"

#include "options/overlay/show_cast_info.h"
#include "shell/detail/detail_window.h"
#include "shell/detail/view_services.h"
#include "shell/services/global_services.h"

namespace qv {

TOverlayInfoServices ProgramCastInfoServices() {
  TOverlayInfoServices services;
  // Plain pointers: the global cells keep ownership, so they must outlive the overlay's use of
  // them.
  services.Channels = GlobalChannelSetup.get();
  services.Cache = GlobalVDSocket.get();
  services.ShowDetail = [](const TTVDat& Cast) {
    MadeDetailWindow(ViewServicesFromGlobals()).ShowDatFrom(&Cast, {.Grid = nullptr, .Favorite = nullptr, .Other = true});
  };
  return services;
}

void ShowProgramCastInfo(WPARAM WParam, LPARAM LParam) {
  // The two zeros leave size and time to the settings.
  ShowCastInfo(ProgramCastInfoServices(), static_cast<std::int32_t>(WParam), static_cast<std::uint32_t>(LParam), 0, 0);
}

}  // namespace qv
