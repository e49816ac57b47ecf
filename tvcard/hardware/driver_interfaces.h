#pragma once
// The TV-card driver object as this program calls it. The object is a capture filter that also
// answers for its crossbar and the maker's own interfaces. Only the calls this program makes are
// declared, in the order of the maker's table but one after the other: each sits in the slot
// right after IUnknown's three and the call before it, not in the maker's slot, which its
// comment names. A driver object built against this header (the fake driver) matches.
#include <cstddef>
#include <cstdint>

#include "platform/com/unknown.h"

namespace qv {

// The bus record every program posts and receives: five int32 in this order.
struct HardwareMessage {
  std::int32_t Code = 0;
  std::int32_t HardwareCode = 0;
  std::int32_t Reserved = 0;
  std::int32_t ProcessId = 0;
  std::int32_t Value = 0;
};
// The codes of the bus: requests clients post to the owner, the changes and the ownership
// steps every program announces. A request's value is what to switch to; a channel request of
// 0 and an input request of -1 ask for the current one.
constexpr std::int32_t MsgTvChannelRequest = 0x10;
constexpr std::int32_t MsgVideoSourceRequest = 0x11;
constexpr std::int32_t MsgTvChannelChanged = 0x1000;
constexpr std::int32_t MsgVideoSourceChanged = 0x1001;
constexpr std::int32_t MsgTvChannelListChanged = 0x1005;
constexpr std::int32_t MsgHardwareDetachRequest = 0x108;
constexpr std::int32_t MsgHardwareOwnerClosing = 0x20A;
constexpr std::int32_t MsgHardwareOwnerAttached = 0x20B;
constexpr std::int32_t MsgHardwareOwnerDetached = 0x209;
constexpr std::int32_t QueryChannelValue = 0;
constexpr std::int32_t QueryVideoSourceValue = -1;

// Called by the driver on a thread of its own for every message on the bus; returns 0.
using THardwareMessageCallback = std::int32_t (*)(HardwareMessage message);

// Physical connector types of the crossbar's pins that this program tells apart.
constexpr std::int32_t PhysConn_Video_SVideo = 3;
constexpr std::int32_t PhysConn_Video_VideoDecoder = 12;

// Only the filter's identity is used.
class IBaseFilter : public IUnknown {
public:
  static constexpr IID iid = Guid("{56A86895-0AD4-11CE-B03A-0020AF0BA770}");
  using TBase = IUnknown;
};

class IAMCrossbar : public IUnknown {
public:
  static constexpr IID iid = Guid("{C6E13380-30AC-11D0-A18C-00A0C9118956}");
  using TBase = IUnknown;

  virtual HRESULT get_PinCounts(LONG* outputPinCount, LONG* inputPinCount) = 0;
  virtual HRESULT CanRoute(LONG outputPinIndex, LONG inputPinIndex) = 0;
  virtual HRESULT Route(LONG outputPinIndex, LONG inputPinIndex) = 0;
  virtual HRESULT get_IsRoutedTo(LONG outputPinIndex, LONG* inputPinIndex) = 0;
  virtual HRESULT get_CrossbarPinInfo(BOOL isInputPin, LONG pinIndex, LONG* relatedPinIndex,
                                      LONG* physicalType) = 0;
};

class IDriverHardware : public IUnknown {
public:
  static constexpr IID iid = Guid("{6D8B5A41-88AB-11D2-A9CA-00AA00C7EF04}");
  using TBase = IUnknown;

  // Slot 3 (maker's 3): the family code with 0xE300 (as owner) or 0x2200 (as client).
  virtual HRESULT Open(DWORD code) = 0;
  // Slot 4 (maker's 5).
  virtual HRESULT Bind(void* ownerWindow, void* moduleHandle, DWORD message, DWORD mode) = 0;
  // Slot 5 (maker's 6).
  virtual HRESULT Close(DWORD a, DWORD b, DWORD c) = 0;
  // Slot 6 (maker's 14): null withdraws the callback.
  virtual HRESULT SetMessageCallback(THardwareMessageCallback callback) = 0;
  // Slot 7 (maker's 15): to the callback of every program on the bus, the poster's own included.
  virtual HRESULT PostMessage(LONG code, LONG hardwareCode, LONG reserved, LONG processId,
                              LONG value) = 0;
};

class IDriverVideo : public IUnknown {
public:
  static constexpr IID iid = Guid("{895BEDC1-88BF-11D2-A9CA-00AA00C7EF04}");
  using TBase = IUnknown;

  // Slot 3 (maker's 37): (0x34000, 0) when becoming owner.
  virtual HRESULT TakeVideo(DWORD flags, DWORD reserved) = 0;
  // Slot 4 (maker's 38): (0x64000, 0, 0) when the owner leaves.
  virtual HRESULT ReleaseVideo(DWORD flags, DWORD a, DWORD b) = 0;
};

class IDriverChannels : public IUnknown {
public:
  static constexpr IID iid = Guid("{EE58E5C1-CA55-11D2-A9CA-00AA00C7EF04}");
  using TBase = IUnknown;

  // Slot 3 (maker's 3): with a null buffer only the count; otherwise fills up to *count entries of
  // RawChannelEntrySize bytes and sets *count to those written.
  virtual HRESULT GetChannels(DWORD* count, std::uint8_t* buffer) = 0;
  // Slot 4 (maker's 5).
  virtual HRESULT GetCurrentChannel(LONG* channel, DWORD reserved) = 0;
  // Slot 5 (maker's 6).
  virtual HRESULT SwitchChannel(LONG channel, DWORD reserved) = 0;
};

constexpr std::size_t TeleTextPageBytes = 960;  // 24 rows of 40

// A page asked for: the driver fills the header from `Page` on (page, sub-page, highest
// sub-page, national option and character set, control bits, three unused) and the rows.
struct TeleTextRequest {
  std::int32_t Reserved = 0;
  std::int32_t Channel = 0;
  std::int32_t Page = 0;
  std::int32_t SubPage = 0;
  std::int32_t Filled[7] = {};
  std::uint8_t* Rows = nullptr;  // TeleTextPageBytes of the caller's
};

class IDriverTeleText : public IUnknown {
public:
  static constexpr IID iid = Guid("{42FED681-8B9D-11D3-B426-005004429289}");
  using TBase = IUnknown;

  // Slot 3 (maker's 5).
  virtual HRESULT ReadPage(TeleTextRequest* request) = 0;
};

// Only required to exist.
class IDriverEpg : public IUnknown {
public:
  static constexpr IID iid = Guid("{666AD3A1-2BE1-11D4-B426-005004429289}");
  using TBase = IUnknown;
};

}  // namespace qv
