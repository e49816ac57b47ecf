#pragma once
// What a programme grid shows (its page style) and the switches of its behaviour.
#include <cstdint>

namespace qv {

enum class TPageStyle : std::uint8_t {
  psNone = 0,
  psSummary = 1,   // channels as columns
  psDetail = 2,    // one channel by day parts
  psFavor = 3,     // the user's marked broadcasts, days as columns
  psSearch = 4,    // a dated list of search results
  psSingle = 5,    // one broadcast
  psFastView = 6,  // now and next per channel
  psTopView = 7,   // the day's highlights
};

// A set of the bits below, one byte as the host form stores it.
using TConditions = std::uint8_t;
constexpr TConditions bcAllowSigning = 1;          // the user may mark broadcasts
constexpr TConditions bcSingleDateToTopLine = 2;   // kept with the set; nothing reads it
constexpr TConditions bcAllowGreenTime = 4;        // running broadcasts are tinted
constexpr TConditions bcAllowCellSelect = 8;       // keyboard navigation with an active cell

}  // namespace qv
