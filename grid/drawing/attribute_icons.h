#pragma once
// The row of small drawn icons for a broadcast's technical attributes (HDTV, wide screen,
// Dolby, two-channel sound, stereo, subtitles, live, black and white), left to right.
#include "foundation/base/geometry.h"
#include "foundation/graphics/color.h"
#include "foundation/listings/tv_dat.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/canvas.h"

namespace qv {

// Attribute bits of TTVDat::Byte9.
constexpr std::uint8_t AttrHDTV = 1, AttrWideScreen = 2, AttrDolby = 4, AttrTwoChannel = 8, AttrStereo = 16,
                       AttrSubtitles = 32, AttrLive = 64, AttrBlackWhite = 128;

// Each icon is rect's height high with its top at rect.Top; they are spaced by a third of the
// height. The labels are the grid's; a text icon whose label is empty is left out; TextSW is
// set to "SW" when it is not two characters long (it keeps that value).
void DrawAttributeIcons(TCanvas& canvas, const TRect& rect, const TTVDat* dat, TTVBrowser& grid, TColor iconColor,
                        TColor background);

}  // namespace qv
