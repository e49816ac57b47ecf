#pragma once
// The four supported card families: their codes on the driver and its bus, their channel tree
// and their time-outs. The hardware types are those of the TV-card interface's settings.
#include <memory>

#include "tvcard/hardware/wdrk_video.h"

namespace qv {

enum THardwareType : std::int32_t {
  htVexaPci = 1,
  htVexaSat = 3,
  htVexaTravik = 4,
  htVexaDeluxeUsb = 5,
};

inline constexpr char SatelliteChannelTreeKey[] = "SOFTWARE\\Wendrake Systems\\VEXA Sat\\ChannelTree";

class CUlvaneVideo : public CWdrkVideo {
public:
  using CWdrkVideo::CWdrkVideo;
  std::int32_t GetHardwareCode() const override { return 21; }
  std::int32_t GetBusHardwareCode() const override { return 21; }
  std::string GetChannelTreeKey() const override { return {}; }
  std::chrono::milliseconds GetGateTimeout() const override;
  std::chrono::milliseconds GetReplyTimeout() const override;
};

class CSkorelVideo : public CWdrkVideo {
public:
  using CWdrkVideo::CWdrkVideo;
  std::int32_t GetHardwareCode() const override { return 14; }
  std::int32_t GetBusHardwareCode() const override { return 14; }
  std::string GetChannelTreeKey() const override { return SatelliteChannelTreeKey; }
};

// Started while no owner answers, it takes the hardware over itself.
class CTravikVideo : public CWdrkVideo {
public:
  using CWdrkVideo::CWdrkVideo;
  std::int32_t GetHardwareCode() const override { return 15; }
  std::int32_t GetBusHardwareCode() const override { return 15; }
  std::string GetChannelTreeKey() const override { return {}; }
  std::chrono::milliseconds GetGateTimeout() const override;
  std::chrono::milliseconds GetReplyTimeout() const override;

protected:
  bool Start() override;
};

class COmbrixVideo : public CWdrkVideo {
public:
  using CWdrkVideo::CWdrkVideo;
  std::int32_t GetHardwareCode() const override { return 31; }
  std::int32_t GetBusHardwareCode() const override { return 31; }
  std::string GetChannelTreeKey() const override { return {}; }
  std::chrono::milliseconds GetGateTimeout() const override;
  std::chrono::milliseconds GetReplyTimeout() const override;
};

// The family object of a hardware type; nothing for a type without one.
std::unique_ptr<CWdrkVideo> MakeWdrkVideo(std::int32_t hardwareType, TWdrkSeams seams = {});

}  // namespace qv
