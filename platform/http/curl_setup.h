#pragma once
// What every request of the program sets on its libcurl handle.
#include <string>

#include <curl/curl.h>

namespace qv {

// A part of a URL in lower case; empty when the URL or the part is missing.
std::string UrlPartLower(const std::string& Url, CURLUPart Part);
// libcurl's one-time set-up, before the first request.
void InitCurlOnce();
// Every request of the program speaks http or https only, and libcurl follows no redirect on
// its own: a caller that follows one checks its target first.
void RestrictToWeb(CURL* Client);
// The target of a redirect is followed only when it stays on the host of the request and
// speaks http or https.
bool SameHostWebTarget(const std::string& From, const std::string& To);
// Port (only when the URL names none) and proxy; all proxy values empty: a direct connection,
// whatever the environment says.
void SetConnectionOptions(CURL* Client, const std::string& Url, const std::string& Port, const std::string& ProxyHost,
                          const std::string& ProxyPort, const std::string& ProxyUser, const std::string& ProxyPassword);

}  // namespace qv
