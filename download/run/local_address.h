#pragma once
// The dotted address of this computer as its host name resolves, for the connection line.
#include <string>

namespace qv {

// The last IPv4 address the host name resolves to; empty when it does not resolve.
std::string GetLocalIPList();

}  // namespace qv
