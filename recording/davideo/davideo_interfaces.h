#pragma once
// The video server of DaViDeo TV/Video as its clients reach it: the server class, its default
// interface called by slot, and its event interface called by DISPID. Slots count IUnknown's
// three and IDispatch's four; the slots marked unused hold members of the server that no caller
// here uses. Times are UTC; texts wide strings.
#include "platform/com/dispatch.h"

namespace qv {

inline constexpr CLSID CLSID_DaViDeoServer = Guid("{EACD924D-0EE0-47B4-B1E4-79DB3F2EC7AD}");
inline constexpr IID DIID_IDaViDeoServerEvents = Guid("{798DA586-F3A5-4C14-9A67-D94FAA8480E7}");

// Events: a notification (ClientID, Mode, ID), an information request (ClientID, RequestID,
// KANUM, UTC time) and its reply (the same shape).
inline constexpr DISPID DISPID_DaViDeoNotify = 1;
inline constexpr DISPID DISPID_DaViDeoInfoRequest = 2;
inline constexpr DISPID DISPID_DaViDeoInfoReply = 3;

// The notification's modes.
enum TDaViDeoNotifyMode : LONG {
  dnmBusy = 2,
  dnmAdded = 3,
  dnmDeleted = 4,
  dnmChanged = 5,
  dnmCommand = 6,  // ID 1 show the program, 2 minimise it, 3 enumerate again
  dnmChannelSwitched = 7,
};

// Results of adding and deleting a recording.
enum TDaViDeoResult : LONG {
  dvrDone = 0,
  dvrUnknownError = 1,
  dvrCollision = 2,
  dvrUnknownChannel = 3,
  dvrWrongTime = 4,
  dvrMissingTitle = 5,
  dvrHardwareNotReady = 6,
  dvrDiskFull = 7,
  dvrRecordNotFound = 8,
};

class IDaViDeoServer : public IDispatch {
public:
  static constexpr IID iid = Guid("{1BF619BD-E2C0-468F-A3ED-0D9D2D0D88C3}");
  using TBase = IDispatch;

  virtual HRESULT Unused7() = 0;
  virtual HRESULT InitialQuery(LONG* unused) = 0;  // 8
  virtual HRESULT GetServerInfo(BSTR* info) = 0;   // 9
  virtual HRESULT AddRecording(LONG year, LONG month, LONG day, LONG hour, LONG minute, LONG minutes,
                               LONG kanum, LONG genre, BSTR title, BSTR shortDesc, LONG reserved,
                               LONG* result) = 0;  // 10
  virtual HRESULT DeleteRecording(LONG year, LONG month, LONG day, LONG hour, LONG minute,
                                  LONG minutes, LONG kanum, LONG genre, BSTR title, BSTR shortDesc,
                                  LONG reserved, LONG* result) = 0;  // 11
  virtual HRESULT GetRecordingCount(LONG* count) = 0;                // 12
  virtual HRESULT Unused13() = 0;
  virtual HRESULT EnumerationStart(LONG* unused) = 0;  // 14
  virtual HRESULT EnumerationEnd(LONG reserved) = 0;   // 15
  virtual HRESULT GetRecordingStart(LONG index, DATE* start) = 0;  // 16
  virtual HRESULT Unused17() = 0;
  virtual HRESULT Unused18() = 0;
  virtual HRESULT Unused19() = 0;
  virtual HRESULT Unused20() = 0;
  virtual HRESULT Unused21() = 0;
  virtual HRESULT Unused22() = 0;
  virtual HRESULT Unused23() = 0;
  virtual HRESULT Unused24() = 0;
  virtual HRESULT Unused25() = 0;
  virtual HRESULT Unused26() = 0;
  virtual HRESULT Unused27() = 0;
  virtual HRESULT GetRecordingDuration(LONG index, LONG* minutes) = 0;  // 28
  virtual HRESULT Unused29() = 0;
  virtual HRESULT GetRecordingKanum(LONG index, LONG* kanum) = 0;  // 30
  virtual HRESULT Unused31() = 0;
  virtual HRESULT Unused32() = 0;
  virtual HRESULT Unused33() = 0;
  virtual HRESULT GetRecordingTitle(LONG index, BSTR* title) = 0;  // 34
  virtual HRESULT Unused35() = 0;
  virtual HRESULT Unused36() = 0;
  virtual HRESULT Unused37() = 0;
  virtual HRESULT Unused38() = 0;
  virtual HRESULT Unused39() = 0;
  virtual HRESULT Unused40() = 0;
  virtual HRESULT Unused41() = 0;
  virtual HRESULT Unused42() = 0;
  virtual HRESULT SwitchChannel(LONG kanum) = 0;                          // 43
  virtual HRESULT RegisterClient(LONG reserved, BSTR name, LONG* id) = 0;  // 44
  virtual HRESULT UnregisterClient(LONG id) = 0;                          // 45
  virtual HRESULT Unused46() = 0;
  virtual HRESULT ReplyInfo(LONG kanum, DATE start, LONG minutes, LONG genre, BSTR title,
                            BSTR origTitle, BSTR shortDesc, BSTR longDesc, LONG requestId) = 0;  // 47
  virtual HRESULT Unused48() = 0;
  virtual HRESULT Unused49() = 0;
  virtual HRESULT GetVersion(LONG reserved, LONG* packed) = 0;  // 50
};

}  // namespace qv
