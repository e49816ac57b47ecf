#pragma once
// The client's half of local servers: CoCreateInstance of a class registered with a
// LocalServer32 command line finds the class's server on the session bus, starts it when it is
// not running (the command line split by the platform's rules, with "-Embedding" added) and
// waits for its bus name, asks it for a new object and hands out a proxy of the interface.
#include <string>

#include "platform/com/unknown.h"

namespace qv {

constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = Code(0x80080005);

// Lets CoCreateInstance reach local servers; a program that creates objects of local servers
// calls it once before the first.
void EnableLocalServers();

// What CoCreateInstance does for such a class. E_NOINTERFACE when no proxy of `riid` is
// registered, CO_E_SERVER_EXEC_FAILURE when there is no session bus or the server does not
// start or take its bus name in time, E_ACCESSDENIED when the server refuses this user or runs
// as another.
HRESULT CreateLocalServerInstance(REFCLSID clsid, const std::string& commandLine, REFIID riid,
                                  void** object);

}  // namespace qv
