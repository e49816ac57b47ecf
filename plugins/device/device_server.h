#pragma once
// The streaming device's own server as Probeplug meets it: its class, its interface and the
// record the two exchange. The device server is not ours; a fake of it lives with the peers.
#include <cstddef>
#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace qv {

constexpr CLSID CLSID_DeviceServer = Guid("{7CAA690E-EE28-4761-A60F-429BF21061B0}");

constexpr std::size_t DeviceTitleSize = 256;
constexpr std::size_t DeviceTimeTextSize = 18;
constexpr std::size_t DeviceRecordIdSize = 128;

// One recording as the device keeps it: 440 bytes, little-endian, texts zero-terminated.
struct DeviceItem {
  char title[DeviceTitleSize];
  double channelPosition;
  char utcStart[DeviceTimeTextSize];
  char utcEnd[DeviceTimeTextSize];
  std::int32_t qualityLevel;
  std::int32_t duration;  // minutes
  char recordId[DeviceRecordIdSize];
};
static_assert(offsetof(DeviceItem, channelPosition) == 256);
static_assert(offsetof(DeviceItem, utcStart) == 264);
static_assert(offsetof(DeviceItem, utcEnd) == 282);
static_assert(offsetof(DeviceItem, qualityLevel) == 300);
static_assert(offsetof(DeviceItem, duration) == 304);
static_assert(offsetof(DeviceItem, recordId) == 308);
static_assert(sizeof(DeviceItem) == 440);

// Every out result is a program error code, 0 for success.
class IDeviceServer : public IUnknown {
public:
  static constexpr IID iid = Guid("{8327C900-5649-4E6A-ADED-7E616C8E2A77}");
  using TBase = IUnknown;

  virtual HRESULT Open(LONG recorderId, LONG* result) = 0;
  // On result 0 the item's record id is the device's.
  virtual HRESULT Plan(DeviceItem* item, LONG* result) = 0;
  // items: VT_ARRAY of one dimension, count items of bytes; the caller owns it afterwards.
  virtual HRESULT List(LONG* count, VARIANT* items, LONG* result) = 0;
  virtual HRESULT Delete(DeviceItem* item, LONG* result) = 0;
  // The device posts that message to that window with the recorder callback kinds.
  virtual HRESULT SetCallback(LONG window, LONG message) = 0;
  virtual HRESULT FetchRecordRequest(DeviceItem* item, LONG* result) = 0;
  virtual HRESULT SwitchChannel(LONG channelId, LONG kanum, double channelPosition, LONG* result) = 0;
};

}  // namespace qv
