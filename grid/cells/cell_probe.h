#pragma once
// A host's per-broadcast answer to a grid: the genre match (mode 0, Value above 0 matches) or
// the extra highlight score of the top view (mode 1).
#include <cstdint>
#include <functional>

#include "foundation/listings/tv_dat.h"

namespace qv {

constexpr std::uint8_t ProbeGenreMatch = 0;
constexpr std::uint8_t ProbeScore = 1;

using TCellProbe = std::function<void(const TTVDat& Dat, std::uint8_t& Value, std::uint8_t Mode)>;

}  // namespace qv
