#pragma once
// A window of another program on the session bus, found by class and title: the stand-in for
// FindWindow plus SendMessage and WM_COPYDATA across processes. Every call is synchronous and
// waits at most its time-out; nullopt when the window is gone, refuses the message or does not
// answer in time.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/messages.h"
#include "platform/ipc/bus_names.h"

namespace qv {

class TRemoteWindow {
public:
  // Nullopt when no program of this user owns a window of that class and title: a name held by
  // another user's program on the bus (a squatter) is never talked to.
  static std::optional<TRemoteWindow> Find(const std::string& windowClass,
                                           const std::string& title);
  // The same for the programs of the user userId.
  static std::optional<TRemoteWindow> Find(const std::string& windowClass,
                                           const std::string& title, std::uint32_t userId);

  std::optional<LRESULT> Send(UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs) const;
  // A registered message by name: each process numbers registered messages for itself.
  std::optional<LRESULT> SendNamed(const std::string& name, WPARAM wParam, LPARAM lParam,
                                   int timeoutMs) const;
  std::optional<LRESULT> CopyData(std::uintptr_t dwData, const std::string& bytes,
                                  int timeoutMs) const;

  // The connection that owned the window when it was found. A message that claims to come from
  // this window counts only when its bus sender is that connection (SentCurrentMessage).
  const std::string& OwnerBusName() const { return owner_; }
  // Whether the bus call whose message is being handled now comes from this window's owner.
  bool SentCurrentMessage() const;

private:
  TRemoteWindow(TWindowBusAddress address, std::string owner)
      : address_(std::move(address)), owner_(std::move(owner)) {}

  TWindowBusAddress address_;
  std::string owner_;
};

// A registered message posted to every program of the session that listens (the stand-in for
// a system-wide broadcast of a named message): a bus signal carrying the name and parameters.
// False when there is no session bus.
bool BroadcastNamedMessage(const std::string& name, WPARAM wParam, LPARAM lParam);

}  // namespace qv
