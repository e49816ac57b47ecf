#pragma once
// TRecorderWendrakeEventSink: the one connection of the program to the TV-card scheduler's
// change event, owned by the recorder manager on the main thread. Each event becomes a
// WM_QV_RECORDERCALLBACK (recorder ID 3, lParam 1) posted to the window it was given, so the
// event never runs recorder code itself. Freeing the sink ends the connection.
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/core/messages.h"

namespace qv {

class TRecorderWendrakeEventSink {
public:
  TRecorderWendrakeEventSink() = default;
  ~TRecorderWendrakeEventSink();
  TRecorderWendrakeEventSink(const TRecorderWendrakeEventSink&) = delete;
  TRecorderWendrakeEventSink& operator=(const TRecorderWendrakeEventSink&) = delete;

  // Creates the scheduler's connection object and connects to its event; false when the object
  // cannot be made or connected (the sink then stays unconnected).
  bool Connect(HWND Target);
  bool Connected() const { return cookie_ != 0; }

private:
  void Disconnect();

  bool ownApartment_ = false;
  TComPtr<IUnknown> connection_;
  TComPtr<IDispatch> sink_;
  DWORD cookie_ = 0;
};

}  // namespace qv
