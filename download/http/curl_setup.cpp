/*
 * Prepares libcurl for the program's requests: a one-time global start, then port and proxy
 * options on the handle of each request.
 */
#include "download/http/curl_setup.h"

#include <curl/curl.h>

#include <cstdlib>

namespace qv {
namespace {

// Leaves the parsing to libcurl's URL parser; without a flag for default ports, the port query
// fails for a URL that names none.
bool UrlHasPort(const std::string& url) {
  CURLU* handle = curl_url();
  bool hasPort = false;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* port = nullptr;
    hasPort = curl_url_get(handle, CURLUPART_PORT, &port, 0) == CURLUE_OK;
    curl_free(port);
  }
  curl_url_cleanup(handle);
  return hasPort;
}

}  // namespace

void InitCurlOnce() {
  // A function-local static is initialised once, even when threads race.
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
}

void SetConnectionOptions(CURL* Client, const std::string& Url, const std::string& Port, const std::string& ProxyHost,
                          const std::string& ProxyPort, const std::string& ProxyUser, const std::string& ProxyPassword) {
  if (!Port.empty() && !UrlHasPort(Url)) curl_easy_setopt(Client, CURLOPT_PORT, std::atol(Port.c_str()));
  // An empty string, unlike an unset option, also switches off proxies from environment variables.
  curl_easy_setopt(Client, CURLOPT_PROXY, ProxyHost.c_str());
  if (ProxyHost.empty()) return;
  if (!ProxyPort.empty()) curl_easy_setopt(Client, CURLOPT_PROXYPORT, std::atol(ProxyPort.c_str()));
  if (!ProxyUser.empty()) curl_easy_setopt(Client, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
  if (!ProxyPassword.empty()) curl_easy_setopt(Client, CURLOPT_PROXYPASSWORD, ProxyPassword.c_str());
}

}  // namespace qv
