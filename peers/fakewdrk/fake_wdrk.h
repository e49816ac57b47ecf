#pragma once
// A test's hold on the fake TV-card driver: the driver library loaded and registered per user
// in the current registry, its script, and raw channel entries made to measure.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peers/fakewdrk/fake_wdrk_script.h"
#include "platform/core/library.h"

namespace qv {

class TFakeWdrk {
public:
  // Raises std::runtime_error when the library does not load or register.
  explicit TFakeWdrk(const std::string& driverLibrary);
  TFakeWdrkScript& Script() const { return *script_; }

private:
  std::unique_ptr<TLibrary> library_;
  TFakeWdrkScript* script_ = nullptr;
};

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
