#pragma once
// The fake TV-card driver as the hardware tests find it: a card with a tuner, composite and two
// S-Video inputs and two channels, every call logged, and single calls made to fail.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "peers/fakewdrk/fake_wdrk.h"
#include "platform/com/apartment.h"
#include "tvcard/hardware/tests/registry_fixture.h"
#include "tvcard/hardware/wdrk_video.h"

namespace qv {

constexpr LONG Tuner = 1;
constexpr LONG Composite = 2;
constexpr LONG SVideo = PhysConn_Video_SVideo;
constexpr LONG Decoder = PhysConn_Video_VideoDecoder;
constexpr LONG AudioDecoder = 0x1007;

class WdrkVideoTest : public RegistryFixture {
protected:
  WdrkVideoTest() {
    CoInitialize(nullptr);
    std::lock_guard lock(script_.mutex);
    script_.Reset();
    // The tuner, composite, a first S-Video input the driver refuses to route, a second one.
    script_.inputPins = {Tuner, Composite, SVideo, SVideo};
    script_.outputPins = {AudioDecoder, Decoder};
    script_.refusedRoutes = {{1, 2}};
    script_.routes = {{1, 0}};
    script_.channels = {MakeRawChannelEntry({.id = 11, .name = u"Das Erste", .cni = 0x1DC1}),
                        MakeRawChannelEntry({.id = 12, .name = u"ZDF", .epgName = u"ZDF"})};
  }
  ~WdrkVideoTest() override { CoUninitialize(); }

  // A divisor for tests that wait out a time-out.
  TWdrkSeams Seams(int timeoutDivisor = 1) {
    return {QV_FAKEWDRK_GUID, [this](std::chrono::milliseconds d) { sleeps_.push_back(d); },
            timeoutDivisor};
  }
  std::vector<TFakeCall> CallsNamed(const std::string& name) {
    std::lock_guard lock(script_.mutex);
    std::vector<TFakeCall> calls;
    std::copy_if(script_.calls.begin(), script_.calls.end(), std::back_inserter(calls),
                 [&](const TFakeCall& call) { return call.name == name; });
    return calls;
  }
  std::vector<std::int32_t> PostedCodes() {
    std::lock_guard lock(script_.mutex);
    std::vector<std::int32_t> codes;
    for (const HardwareMessage& message : script_.posted) codes.push_back(message.Code);
    return codes;
  }
  void Fail(const std::string& call, int times = -1) {
    std::lock_guard lock(script_.mutex);
    script_.failures[call] = {E_FAIL, times};
  }

  TFakeWdrk fake_{QV_FAKEWDRK};
  TFakeWdrkScript& script_ = fake_.Script();
  std::vector<std::chrono::milliseconds> sleeps_;
};

}  // namespace qv
