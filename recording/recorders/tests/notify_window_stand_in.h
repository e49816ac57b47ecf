#pragma once
// The start window as the recorder tests need it: on the session bus under its class and the
// product name, it hands every WM_COPYDATA to one recorder and answers with the recorder's
// result; every other message it gets is kept.
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/program_messages.h"
#include "platform/ipc/ipc_window.h"
#include "recording/recorders/recorder.h"

namespace qv {

inline constexpr char StandInClass[] = "TfrmStart";
inline constexpr char StandInTitle[] = "Quorvane";

class TNotifyWindowStandIn {
public:
  explicit TNotifyWindowStandIn(TRecorder& Recorder)
      : handle_(AllocateHWnd([this, &Recorder](UINT Msg, WPARAM WParam, LPARAM LParam) {
          if (Msg != WM_COPYDATA) {
            Posted.push_back({Msg, WParam, LParam, 0});
            return LRESULT{0};
          }
          TRecorderMessage message{Msg, WParam, LParam, 0};
          Recorder.HandleMessage(message);
          return message.Result;
        })),
        ipc_(StandInClass, StandInTitle, handle_, {{}, true, {}}) {
    Recorder.NotifyWindow = handle_;
  }
  ~TNotifyWindowStandIn() { DeallocateHWnd(handle_); }
  TNotifyWindowStandIn(const TNotifyWindowStandIn&) = delete;
  TNotifyWindowStandIn& operator=(const TNotifyWindowStandIn&) = delete;

  bool Registered() const { return ipc_.Registered(); }
  HWND Handle() const { return handle_; }

  std::vector<TRecorderMessage> Posted;

private:
  HWND handle_;
  TIpcWindow ipc_;
};

}  // namespace qv
