#pragma once
// A test's hold on the fake TV-card driver: the driver library loaded and registered per user
// in the current registry, and its script.
#include <memory>
#include <string>

#include "peers/fakewdrk/fake_channel.h"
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

}  // namespace qv
