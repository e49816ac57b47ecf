#pragma once
// The demo's pictures, drawn in code: a channel logo with the channel's number, and an
// advertising banner.
#include <cstdint>
#include <vector>

#include "foundation/graphics/pixel_buffer.h"

namespace qv::listings {

constexpr int LogoWidth = 46, LogoHeight = 27;
constexpr int BannerWidth = 468, BannerHeight = 60;

// A badge in a colour of the channel's own with its number in white.
TPixelBuffer ChannelLogo(int channel);
TPixelBuffer DemoBanner();
// As PNG files.
std::vector<std::uint8_t> ChannelLogoPng(int channel);
std::vector<std::uint8_t> DemoBannerPng();

}  // namespace qv::listings
