/*
 * Reads URLs with libcurl's own parser and puts shared options on an easy handle. The redirect
 * check thus splits a URL the way the transfer does.
 */
#include "platform/http/curl_setup.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>

namespace qv {
namespace {

// The parser reports a port only when it is written out: host:8080 gives true, a bare host false,
// and so does text that does not parse.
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

constexpr char WebProtocols[] = "http,https";

}  // namespace

std::string UrlPartLower(const std::string& url, CURLUPart part) {
  CURLU* handle = curl_url();
  std::string text;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) == CURLUE_OK && value) text = value;
    curl_free(value);
  }
  curl_url_cleanup(handle);
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void RestrictToWeb(CURL* Client) {
  curl_easy_setopt(Client, CURLOPT_PROTOCOLS_STR, WebProtocols);
  curl_easy_setopt(Client, CURLOPT_REDIR_PROTOCOLS_STR, WebProtocols);
  curl_easy_setopt(Client, CURLOPT_FOLLOWLOCATION, 0L);
}

// To must be absolute: a relative or empty one yields no scheme and so false. Ports are not
// compared.
bool SameHostWebTarget(const std::string& From, const std::string& To) {
  const std::string scheme = UrlPartLower(To, CURLUPART_SCHEME);
  const std::string host = UrlPartLower(To, CURLUPART_HOST);
  return (scheme == "http" || scheme == "https") && !host.empty() && host == UrlPartLower(From, CURLUPART_HOST);
}

void InitCurlOnce() {
  // A local static is initialised once even when several threads arrive together; the later ones
  // wait for it.
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
}

void SetConnectionOptions(CURL* Client, const std::string& Url, const std::string& Port, const std::string& ProxyHost,
                          const std::string& ProxyPort, const std::string& ProxyUser, const std::string& ProxyPassword) {
  // Set again for each URL of a request: the option would override a port that a redirect names.
  curl_easy_setopt(Client, CURLOPT_PORT, !Port.empty() && !UrlHasPort(Url) ? std::atol(Port.c_str()) : 0L);
  // An empty string switches proxies off, those of the environment included; a null pointer would
  // let the environment decide.
  curl_easy_setopt(Client, CURLOPT_PROXY, ProxyHost.c_str());
  if (ProxyHost.empty()) return;
  if (!ProxyPort.empty()) curl_easy_setopt(Client, CURLOPT_PROXYPORT, std::atol(ProxyPort.c_str()));
  if (!ProxyUser.empty()) curl_easy_setopt(Client, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
  if (!ProxyPassword.empty()) curl_easy_setopt(Client, CURLOPT_PROXYPASSWORD, ProxyPassword.c_str());
}

}  // namespace qv
