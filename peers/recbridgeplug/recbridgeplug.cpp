// A recorder plug-in that hands Quorvane's recordings to the recording service: each export
// becomes the service's method of the same name, over the session bus. The service is started
// by the first connect and ends when the plug-in lets it go.
#include <mutex>
#include <string>

#include "mediacenter/wmc_record_interface.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/com_ptr.h"
#include "platform/com/remote/local_activation.h"
#include "platform/core/text.h"
#include "recording/recorders/recorder_plugin_api.h"

#define PLUG_EXPORT extern "C" __attribute__((visibility("default")))

using qv::FAILED;
using qv::SUCCEEDED;

namespace {

struct TState {
  std::mutex lock;
  qv::TComPtr<qv::IWMCRecord> service;
  std::string extRecId;  // handed out in the last item, kept until the next call
};

TState& State() {
  static TState state;
  return state;
}

// Quorvane calls from its task thread and its main thread; each joins the process's
// multithreaded apartment once.
void JoinApartment() {
  thread_local const bool joined = SUCCEEDED(qv::CoInitializeEx(nullptr, qv::COINIT_MULTITHREADED));
  (void)joined;
}

qv::BSTR Text(const char* text) { return qv::SysAllocStringUtf8(qv::Win1252ToUtf8(text ? text : "")); }

// The service's form of an item; free it with ClearRecordItem.
qv::DllSIFICustom ToServiceItem(const DllSIFI& item) {
  qv::DllSIFICustom custom{};
  custom.bstrTitle = Text(item.Title);
  custom.nChID = item.ChID;
  custom.nKanum = item.Kanum;
  custom.channelPos = item.ChannelPos;
  custom.bstrChannelPos2 = Text(item.ChannelPos2);
  std::copy(std::begin(item.UTCTimeStart), std::end(item.UTCTimeStart), custom.UTCTimeStart);
  std::copy(std::begin(item.UTCTimeEnd), std::end(item.UTCTimeEnd), custom.UTCTimeEnd);
  custom.nDuration = item.Duration;
  custom.bstrShortDesc = Text(item.ShortDesc);
  custom.nQualityLevel1 = item.QualityLevel1;
  custom.bstrExtRecID3 = Text(item.ExtRecID3);
  return custom;
}

// The code of a call: the service's pReturn, or "unknown error" when the call did not get
// through.
int32_t Code(qv::HRESULT hr, qv::LONG pReturn) { return FAILED(hr) ? qv::RecUnknownError : pReturn; }

}  // namespace

PLUG_EXPORT int32_t RecorderInterfaceInitiating2(int32_t recorderID, const char* personalFolder) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  qv::EnableLocalServers();
  qv::RegisterWMCRecordMarshaller();
  qv::TBStr folder(qv::Win1252ToUtf8(personalFolder ? personalFolder : ""));
  qv::LONG pReturn = 0;
  // A service kept from before may have died since: when the call does not get through, the
  // connect starts over with a service of its own.
  if (State().service) {
    const qv::HRESULT hr = State().service->RecorderInterfaceInitiatingATL(recorderID, folder.Get(), &pReturn);
    if (SUCCEEDED(hr)) return pReturn;
    State().service.Reset();
  }
  if (FAILED(qv::CoCreateInstance(qv::CLSID_WMCRecord, nullptr, qv::CLSCTX_LOCAL_SERVER, qv::IWMCRecord::iid,
                                  State().service.PutVoid()))) {
    return qv::RecUnknownError;
  }
  return Code(State().service->RecorderInterfaceInitiatingATL(recorderID, folder.Get(), &pReturn), pReturn);
}

PLUG_EXPORT int32_t RecorderInterfaceShutingDown() {
  JoinApartment();
  std::lock_guard guard(State().lock);
  if (!State().service) return 0;
  State().service->RecorderInterfaceShutingDownATL();
  State().service.Reset();
  return 0;
}

PLUG_EXPORT int32_t RecordExternalItem(DllSIFI* item) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  if (!State().service || item == nullptr) return qv::RecUnknownError;
  qv::DllSIFICustom custom = ToServiceItem(*item);
  qv::LONG pReturn = 0;
  const qv::HRESULT hr = State().service->RecordExternalItemATL(&custom, &pReturn);
  if (SUCCEEDED(hr)) {
    State().extRecId = qv::Utf8ToWin1252(qv::BstrToUtf8(custom.bstrExtRecID3));
    item->ExtRecID3 = State().extRecId.data();
  }
  qv::ClearRecordItem(custom);
  return Code(hr, pReturn);
}

PLUG_EXPORT int32_t DeleteExternalItem(DllSIFI* item) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  if (!State().service || item == nullptr) return qv::RecUnknownError;
  qv::DllSIFICustom custom = ToServiceItem(*item);
  qv::LONG pReturn = 0;
  const qv::HRESULT hr = State().service->DeleteExternalItemATL(&custom, &pReturn);
  qv::ClearRecordItem(custom);
  return Code(hr, pReturn);
}

PLUG_EXPORT int32_t EnumerateItemList2(uint32_t* count, DllSIFI** list) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  *count = 0;
  *list = nullptr;
  if (!State().service) return qv::RecUnknownError;
  qv::ULONG items = 0;
  qv::DllSIFICustom* none = nullptr;
  qv::LONG pReturn = 0;
  // The service hands out no list of its own.
  return Code(State().service->EnumerateItemList2ATL(&items, &none, &pReturn), pReturn);
}

PLUG_EXPORT int32_t GetRecorderConnectStatus(QvBool8* connected) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  qv::LONG isConnected = 0;
  if (State().service) State().service->GetRecorderConnectStatusATL(&isConnected);
  *connected = isConnected != 0;
  return 0;
}

PLUG_EXPORT int32_t SwitchChannel(int32_t channelID, int32_t kanum, double channelPos) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  if (!State().service) return qv::RecUnknownError;
  qv::LONG pReturn = 0;
  return Code(State().service->SwitchChannelATL(channelID, kanum, channelPos, &pReturn), pReturn);
}

PLUG_EXPORT int32_t PlaceLastErrorCode(int32_t code) {
  JoinApartment();
  std::lock_guard guard(State().lock);
  if (State().service) State().service->PlaceLastErrorCodeATL(code);
  return 0;
}
