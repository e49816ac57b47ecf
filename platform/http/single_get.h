#pragma once
// One GET on the calling thread whose reply is not wanted: the client report of a download run.
#include <cstdint>
#include <string>

namespace qv {

struct THttpGetOptions {
  std::string Port;  // port of direct connections when the URL names none
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPassword;
  std::int32_t TimeoutMs = 30000;
};

// True when the server answered with a status below 400.
bool HttpGetOnce(const std::string& Url, const THttpGetOptions& Options);

}  // namespace qv
