/*
 * Turns a request with a KANUM id and a packed position into a call on the one info window,
 * creating it when none is open.
 */
#include "options/overlay/show_cast_info.h"

#include "foundation/listings/ch_setup.h"
#include "options/overlay/overlay_settings.h"

namespace qv {

void ShowCastInfo(const TOverlayInfoServices& Services, std::int32_t Kanum, std::uint32_t Position, int FontSize,
                  int ShowTime) {
  // An open window keeps the services it was created with; those of a later call only translate
  // the KANUM id.
  if (!OverlayInfoWindow) OverlayInfoWindow = new TfrmOverlayInfo(Services);
  const int x = static_cast<int>(Position >> 16), y = static_cast<int>(Position & 0xFFFF);
  if (FontSize == 0) FontSize = ReadOverlaySetting(OverlayFontSizeValue, OverlayFontSizeDefault);
  if (ShowTime == 0) ShowTime = ReadOverlaySetting(OverlayShowTimeValue, OverlayShowTimeDefault);
  const int alpha = ReadOverlaySetting(OverlayAlphaValue, OverlayAlphaDefault) & 0xFF;
  const std::int32_t channelId = Services.Channels ? Services.Channels->GetChannelIdOf(Kanum) : 0;
  OverlayInfoWindow->ShowChannel(channelId, x, ShowTime, FontSize, y);
  OverlayInfoWindow->setWindowOpacity(alpha / 255.0);
  OverlayInfoWindow->show();
}

// The destructor clears OverlayInfoWindow, so a second call deletes null, which does nothing.
void FreeOverlayInfoWindow() { delete OverlayInfoWindow; }

}  // namespace qv
