#include "recording/tvcard/wendrake_event_sink.h"

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/events.h"
#include "platform/core/program_messages.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "tvcard/recorder/scheduler_interfaces.h"

namespace qv {

TRecorderWendrakeEventSink::~TRecorderWendrakeEventSink() { Disconnect(); }

bool TRecorderWendrakeEventSink::Connect(HWND Target) {
  Disconnect();
  // Main-thread delivery needs the main thread's apartment; it stays open while connected.
  ownApartment_ = SUCCEEDED(CoInitialize(nullptr));
  HRESULT hr = CoCreateInstance(CLSID_CoSchedulerConnection, nullptr, CLSCTX_ALL, ISchedulerConnection::iid,
                                connection_.PutVoid());
  if (SUCCEEDED(hr)) {
    hr = CreateEventSink(
        DIID_ISchedulerEvents,
        // A delivery still queued when the sink goes only posts to the window it was given.
        [Target](DISPID event, const std::vector<TVariant>&) {
          if (event == DISPID_RecordingsChanged)
            PostMessage(Target, WM_QV_RECORDERCALLBACK, WendrakeRecorderId, WendrakeRecordingsChanged);
        },
        TEventDelivery::OnMainThread, sink_.Put());
  }
  if (SUCCEEDED(hr)) hr = ConnectEvents(connection_.Get(), DIID_ISchedulerEvents, sink_.Get(), &cookie_);
  if (FAILED(hr)) Disconnect();
  return SUCCEEDED(hr);
}

void TRecorderWendrakeEventSink::Disconnect() {
  if (connection_ && cookie_ != 0) DisconnectEvents(connection_.Get(), DIID_ISchedulerEvents, cookie_);
  cookie_ = 0;
  sink_.Reset();
  connection_.Reset();
  if (ownApartment_) CoUninitialize();
  ownApartment_ = false;
}

}  // namespace qv
