#pragma once
// Where objects of local servers live on the session bus. A class's server owns the bus name of
// the class and answers at the class's path; each object it hands out has a path of its own.
// Proxies talk to the server's unique connection name, so a server that ended is never
// confused with the next one started for the same class.
#include <cstdint>
#include <string>

#include "platform/com/guid.h"

namespace qv {

inline constexpr char ComInterface[] = "net.ostrel.Quorvane.Com";
inline constexpr char ComUnknownObjectError[] = "org.freedesktop.DBus.Error.UnknownObject";

// "net.ostrel.Quorvane.Com.C<32 hex digits>"
std::string ClassBusName(REFCLSID clsid);
// "/Class/C<32 hex digits>"
std::string ClassObjectPath(REFCLSID clsid);
// "/Object/<number>"
std::string ObjectPath(std::uint64_t number);

// One reference a client holds to an object of a local server.
struct TRemoteReference {
  std::string Server;  // the server's unique connection name
  std::string Path;
};

}  // namespace qv
