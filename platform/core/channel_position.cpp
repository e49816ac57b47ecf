#include "platform/core/channel_position.h"

#include <cstdint>

namespace qv {

bool IsWholePosition(double Position) {
  // Only inside the range does the cut to 32 bits keep the value.
  if (!(Position >= 0.0 && Position < 4294967296.0)) return false;
  return static_cast<double>(static_cast<std::uint32_t>(Position)) == Position;
}

}  // namespace qv
