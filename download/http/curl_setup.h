#pragma once
// What every request of the program sets on its libcurl handle.
#include <string>

#include <curl/curl.h>

namespace qv {

// libcurl's one-time set-up, before the first request.
void InitCurlOnce();
// Port (only when the URL names none) and proxy; all proxy values empty: a direct connection,
// whatever the environment says.
void SetConnectionOptions(CURL* Client, const std::string& Url, const std::string& Port, const std::string& ProxyHost,
                          const std::string& ProxyPort, const std::string& ProxyUser, const std::string& ProxyPassword);

}  // namespace qv
