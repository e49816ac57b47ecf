#pragma once
// A window of this process that other programs reach over the session bus: the stand-in for a
// top-level window that outside programs find by class and title and talk to with SendMessage
// and WM_COPYDATA. Calls are handed to a local window handle with SendMessage on the main
// thread, and only when they come from the owner's own user and the owner accepts them.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/core/messages.h"
#include "platform/ipc/bus_names.h"
#include "platform/ipc/ipc_sender.h"

namespace qv {

// What a window takes from other programs; everything else is refused.
struct TIpcAcceptance {
  std::set<UINT> Messages;      // program messages by number
  bool CopyData = false;        // WM_COPYDATA; the lParam points at a TCopyData during the call
  std::set<std::string> Names;  // registered messages by name, matched without regard to case
};

class TIpcWindow {
public:
  // Needs a Qt application object on the main thread, whose event loop delivers the calls.
  TIpcWindow(const std::string& windowClass, const std::string& title, HWND target,
             TIpcAcceptance accepted);
  ~TIpcWindow();
  TIpcWindow(const TIpcWindow&) = delete;
  TIpcWindow& operator=(const TIpcWindow&) = delete;

  // False when there is no session bus or another program owns the window's name already.
  bool Registered() const { return registered_; }
  // Calls from any other user than this one are refused; it is this process's user.
  void SetOwnerUserId(std::uint32_t userId);

  class TBusObject;

private:
  TWindowBusAddress address_;
  std::unique_ptr<TBusObject> object_;
  bool registered_ = false;
};

// The sender of the bus call whose message a window handler is running for; null otherwise.
const TIpcSender* CurrentIpcSender();

}  // namespace qv
