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

inline constexpr char SatelliteChannelTreeKey[] =
    "SOFTWARE\\Wendrake Systems\\VEXA Sat\\ChannelTree";

// The constants a family fills in; a family without a channel tree keeps the empty key.
template <std::int32_t Code, int GateMs, int ReplyMs>
class TWdrkFamily : public CWdrkVideo {
public:
  using CWdrkVideo::CWdrkVideo;
  std::int32_t GetHardwareCode() const override { return Code; }
  std::int32_t GetBusHardwareCode() const override { return Code; }
  std::string GetChannelTreeKey() const override { return {}; }
  std::chrono::milliseconds GetGateTimeout() const override {
    return std::chrono::milliseconds(GateMs);
  }
  std::chrono::milliseconds GetReplyTimeout() const override {
    return std::chrono::milliseconds(ReplyMs);
  }
};

class CUlvaneVideo : public TWdrkFamily<21, 12000, 12000> {
public:
  using TWdrkFamily::TWdrkFamily;
};

class CSkorelVideo : public TWdrkFamily<14, 7000, 7000> {
public:
  using TWdrkFamily::TWdrkFamily;
  std::string GetChannelTreeKey() const override { return SatelliteChannelTreeKey; }
};

// Started while no owner answers, it takes the hardware over itself.
class CTravikVideo : public TWdrkFamily<15, 15000, 20000> {
public:
  using TWdrkFamily::TWdrkFamily;

protected:
  bool Start() override;
};

class COmbrixVideo : public TWdrkFamily<31, 12000, 12000> {
public:
  using TWdrkFamily::TWdrkFamily;
};

// The family object of a hardware type; nothing for a type without one.
std::unique_ptr<CWdrkVideo> MakeWdrkVideo(std::int32_t hardwareType, TWdrkSeams seams = {});

}  // namespace qv
