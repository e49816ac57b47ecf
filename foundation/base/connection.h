#pragma once
// One download server of the brand pack: its name and number, the mask lines from which the
// download run derives the index files to request, and the weights by which the server choice
// picks it for each hour of the day.
#include <array>
#include <cstdint>
#include <string>

namespace qv {

class TConnection {
public:
  std::string Name;
  std::int32_t Number = 0;
  std::string MaskText;
  // Weight for each local hour 0..23; the brand pack stores them as one 96-byte block.
  std::array<std::int32_t, 24> HourWeights{};
  // Already chosen in this download run.
  bool Tried = false;
  // On the server choice's working copy: index of the original in the server list.
  std::int32_t ListIndex = 0;

  void Assign(const TConnection& Source) { *this = Source; }
};

static_assert(sizeof(TConnection::HourWeights) == 96);

}  // namespace qv
