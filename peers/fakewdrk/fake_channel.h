#pragma once
// A channel of the fake card and the driver's raw record of it, made to measure.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TFakeChannel {
  std::int32_t id = 0;
  std::u16string name{};
  std::int32_t networkId = 0;
  std::int32_t transportStreamId = 0;
  std::int32_t serviceId = 0;
  std::int32_t cni = 0;
  std::u16string epgName{};
};

// Texts longer than their field are cut so that the terminator still fits.
std::vector<std::uint8_t> MakeRawChannelEntry(const TFakeChannel& channel);

}  // namespace qv
