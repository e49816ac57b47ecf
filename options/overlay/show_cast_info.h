#pragma once
// The on-screen info as outside programs ask for it: by a channel's KANUM id and a packed
// screen position, the font size and display time taken from the settings when 0.
#include <cstdint>

#include "options/overlay/frm_overlay_info.h"

namespace qv {

// Position: left edge x in the high 16 bits, top edge y in the low 16 bits; below 1 centres
// the window on that axis. Opens OverlayInfoWindow, or shows the channel in the open one.
void ShowCastInfo(const TOverlayInfoServices& Services, std::int32_t Kanum, std::uint32_t Position, int FontSize,
                  int ShowTime);
// Closes the window at once, before the services it reads go.
void FreeOverlayInfoWindow();

}  // namespace qv
