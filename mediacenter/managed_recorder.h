#pragma once
// The media centre's recording back end as the service uses it: an in-process class with the
// six calls the service forwards to. Its working and the values it answers are its own.
#include <cstddef>
#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"

namespace qv {

constexpr CLSID CLSID_ManagedWMCRecordClass = Guid("{D828F7AA-223D-3B18-89F2-1B793AAEF2B9}");

// What the plan call gets, in the back end's 64-bit layout.
struct ManagedItem {
  BSTR title;
  BSTR shortDescription;
  BSTR startTime;  // "YYYY-MM-DDTHH:MM:SSZ"
  BSTR recordId;   // empty on the way in, the back end's id on the way out
  BSTR channel;
  std::int32_t channelId;
  std::int32_t kanum;
  std::int32_t duration;
  std::int32_t qualityLevel;
};
static_assert(offsetof(ManagedItem, title) == 0);
static_assert(offsetof(ManagedItem, shortDescription) == 8);
static_assert(offsetof(ManagedItem, startTime) == 16);
static_assert(offsetof(ManagedItem, recordId) == 24);
static_assert(offsetof(ManagedItem, channel) == 32);
static_assert(offsetof(ManagedItem, channelId) == 40);
static_assert(offsetof(ManagedItem, kanum) == 44);
static_assert(offsetof(ManagedItem, duration) == 48);
static_assert(offsetof(ManagedItem, qualityLevel) == 52);
static_assert(sizeof(ManagedItem) == 56);

class IManagedWMCRecordClass : public IUnknown {
public:
  static constexpr IID iid = Guid("{990A59F6-F1F2-3A5C-AB7C-299F95EA0C4A}");
  using TBase = IUnknown;

  virtual HRESULT Initialise(LONG recorderId, BSTR logDirectory, LONG* result) = 0;
  // The array comes with one lock held for the caller.
  virtual HRESULT ChannelList(SAFEARRAY** items, LONG* count, LONG* result) = 0;
  // result 281005001: not planned; otherwise item->recordId holds the back end's id.
  virtual HRESULT Plan(ManagedItem* item, LONG* result) = 0;
  virtual HRESULT Delete(BSTR recordId) = 0;
  virtual HRESULT SetCallback(ULONG window, LONG message, LONG* result) = 0;
  virtual HRESULT AllowOverlap(LONG allow, LONG* result) = 0;
};

}  // namespace qv
