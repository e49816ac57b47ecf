#pragma once
// The bus between the processes of one user: every message posted here goes out as a session
// bus signal, and the signals of the user's other processes come in on a thread of the link's
// own. Signals of other users are dropped: the bus daemon, not the signal, names the sender.
// Without a session bus the link stays silent. Under a host's application object the link ends
// as that application goes, since Qt's bus connections go with it; after that, as without a
// bus, nothing is sent and every claim is granted.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "tvcard/hardware/driver_interfaces.h"

namespace qv {

class TSessionLink {
public:
  using TReceive = std::function<void(const HardwareMessage&)>;
  explicit TSessionLink(TReceive receive);
  ~TSessionLink();
  TSessionLink(const TSessionLink&) = delete;
  TSessionLink& operator=(const TSessionLink&) = delete;

  void Send(const HardwareMessage& message);
  // A name of the session bus, held by the first connection that claims it until it lets go or
  // ends: how one process of the session owns the card. Without a session bus every claim is
  // granted.
  bool Claim(const std::string& name);
  void Release(const std::string& name);
  // Ends the link thread; later calls do nothing.
  void Stop();

  class TReceiver;

private:
  std::thread thread_;
  std::atomic<TReceiver*> receiver_ = nullptr;  // lives on the link thread until it ends
};

}  // namespace qv
