#pragma once
// The server's half of local servers: a program that serves classes to the other programs of
// its user on the session bus. It owns each class's bus name, creates objects at the request of
// clients and runs their calls through the interfaces' stubs on the main thread, one at a time,
// as a single-threaded apartment does.
//
// Each client's references are counted apart: a client may only call the objects it holds, its
// references go when its bus connection goes (it ended or was killed), and the server ends
// after the last reference is released. Every call is checked against the owner's user id,
// which the bus daemon gives (never what the caller claims).
#include <cstdint>
#include <memory>
#include <span>

#include "platform/com/server_module.h"

namespace qv {

class TLocalServer {
public:
  // Needs a Qt application object on the main thread, whose event loop serves the calls.
  explicit TLocalServer(std::span<const TServerClass> classes);
  ~TLocalServer();
  TLocalServer(const TLocalServer&) = delete;
  TLocalServer& operator=(const TLocalServer&) = delete;

  // False when there is no session bus or another program serves one of the classes already.
  bool Registered() const { return registered_; }
  // Calls from any other user are refused; by default this process's user.
  void SetOwnerUserId(std::uint32_t userId);
  // A service's server: it serves until its program quits the event loop, with or without
  // objects.
  void StayWhenIdle();
  // Serves until the last object is released, or until `idleMs` have passed with none alive
  // (a client that started the server and never created anything); the program's exit code,
  // 1 when the server could not register.
  int Run(int idleMs = 10000);

  class TBusObject;

private:
  std::unique_ptr<TBusObject> object_;
  bool registered_;
};

// What a local server's switches "RegServer" / "UnregServer" (per machine) and
// "RegServerPerUser" / "UnregServerPerUser" do: the classes' keys with LocalServer32 naming
// this program, or their removal.
HRESULT RegisterLocalServer(std::span<const TServerClass> classes, TRegistrationScope scope,
                            bool install);

}  // namespace qv
