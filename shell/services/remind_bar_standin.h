#pragma once
// The reminder bar (RemindBarWindow) until its own lands: the window the reminder planner tells
// of due reminders. It shows nothing.
#include "platform/core/messages.h"

namespace qv::standin {

class TfrmRemindbar {
public:
  TfrmRemindbar() : handle_(AllocateHWnd([](UINT, WPARAM, LPARAM) -> LRESULT { return 0; })) {}
  ~TfrmRemindbar() { DeallocateHWnd(handle_); }
  TfrmRemindbar(const TfrmRemindbar&) = delete;
  TfrmRemindbar& operator=(const TfrmRemindbar&) = delete;

  HWND Handle() const { return handle_; }
  void Close() {}

private:
  HWND handle_;
};

}  // namespace qv::standin
