#pragma once
// The recording service's program: its registration (as a local server, per machine or per
// user, and as a service), its event log, and its two ways of running, started by a client on
// demand or as a service until it is told to stop.
#include <span>
#include <string>

#include "platform/com/server_module.h"

namespace qv {

inline constexpr char RecbridgeServiceName[] = "Recbridge";

std::span<const TServerClass> RecbridgeClasses();

// The class with LocalServer32 naming this program, its type library and AppID keys.
HRESULT RegisterRecbridge(TRegistrationScope scope, bool install);
// The service record under HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Services\Recbridge"
// (own process, demand start, normal error control, depends on RPCSS, started with
// "--service") and the AppID's "LocalService"; removal deletes both.
HRESULT RegisterRecbridgeService(bool install);

// "<application data>/Recbridge/events.log"
std::string RecbridgeEventLogFile();
// One line "YYYY-MM-DD HH:MM:SS Recbridge: <text>" appended to the event log.
void WriteRecbridgeEvent(const std::string& text);

// Needs a Qt application object. Started by a client, it serves until its last object is
// released; as a service, until SIGTERM or SIGINT, logging its start and stop. Either way its
// message box goes to the event log.
int RunRecbridge(bool asService);

// The program's switches (with "-" or "/", any case): RegServer, UnregServer,
// RegServerPerUser, UnregServerPerUser, Service (registers, then adds the service record);
// "--service" runs as the service; none or -Embedding serves the client that started it.
int RecbridgeMain(int argc, char** argv);

}  // namespace qv
