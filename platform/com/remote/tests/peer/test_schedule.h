#pragma once
// The interface the local-server tests pass between processes, shaped like a recording
// service's: an item record planned in and out, a channel list handed out as a byte array in a
// VARIANT.
#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace qv::test {

constexpr CLSID CLSID_RemoteSchedule = Guid("{7C3E2A10-5B4D-4E8F-9A61-0D2C3B4A5F11}");
// The same class, served by a program that takes calls of one other user only.
constexpr CLSID CLSID_ForeignSchedule = Guid("{7C3E2A11-5B4D-4E8F-9A61-0D2C3B4A5F11}");

struct TScheduleItem {
  BSTR bstrTitle;
  LONG nChID;
  LONG nKanum;
  double channelPos;
  BSTR bstrChannelPos2;
  char UTCTimeStart[18];
  char UTCTimeEnd[18];
  LONG nDuration;
  BSTR bstrShortDesc;
  LONG nQualityLevel1;
  BSTR bstrExtRecID3;
};
// Frees the item's texts and zeroes it.
void ClearScheduleItem(TScheduleItem& item);

class ITestSchedule : public IUnknown {
public:
  static constexpr IID iid = Guid("{7C3E2A12-5B4D-4E8F-9A61-0D2C3B4A5F11}");
  using TBase = IUnknown;

  // Writes the item's record id; S_FALSE and code 281005005 for an item without a title.
  virtual HRESULT Plan(TScheduleItem* item, LONG* code) = 0;
  // `count` bytes 0, 1, 2 ... as an array of type exactly VT_ARRAY, replacing what `list` held;
  // `count` comes back doubled.
  virtual HRESULT ChannelList(VARIANT* list, LONG* count, LONG* code) = 0;
  virtual HRESULT Echo(LONG value, LONG* same) = 0;
  virtual HRESULT ServerProcessId(LONG* pid) = 0;
};

// Registers the proxy and stub of ITestSchedule.
void RegisterTestScheduleMarshaller();

}  // namespace qv::test
