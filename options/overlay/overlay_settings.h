#pragma once
// The on-screen info's settings in the user's part of the machine's settings, below the
// program's key: font size, display time in seconds (the value's name notwithstanding) and the
// window's alpha. A value that is missing or cannot be read is written with its default.
#include <cstdint>

namespace qv {

inline constexpr char OverlayFontSizeValue[] = "EPGsetupFontSize";
inline constexpr char OverlayShowTimeValue[] = "EPGsetupTimeMsec";
inline constexpr char OverlayAlphaValue[] = "EPGsetupAlphablend";
constexpr int OverlayFontSizeDefault = 12, OverlayShowTimeDefault = 5, OverlayAlphaDefault = 255;

// The value, or Default, which is then stored.
std::int32_t ReadOverlaySetting(const char* Name, std::int32_t Default);
void WriteOverlaySetting(const char* Name, std::int32_t Value);

}  // namespace qv
