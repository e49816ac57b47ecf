/*
 * Runs a single GET through a curl handle of its own, drops the reply body block by block and
 * boils the outcome down to one yes or no.
 */
#include "platform/http/single_get.h"

#include <curl/curl.h>

#include <cstdlib>

#include "platform/http/curl_setup.h"

namespace qv {
namespace {

// Reporting the whole block as taken keeps curl going; a smaller count would end the transfer with
// a write error.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

bool HttpGetOnce(const std::string& Url, const THttpGetOptions& Options) {
  InitCurlOnce();
  CURL* client = curl_easy_init();
  if (!client) return false;
  curl_easy_setopt(client, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(client, CURLOPT_NOSIGNAL, 1L);
  RestrictToWeb(client);
  curl_easy_setopt(client, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(client, CURLOPT_TIMEOUT_MS, static_cast<long>(Options.TimeoutMs));
  SetConnectionOptions(client, Url, Options.Port, Options.ProxyHost, Options.ProxyPort, Options.ProxyUser,
                       Options.ProxyPassword);
  long status = 0;
  // The status counts only after a completed transfer: without a reply it stays 0, which would
  // pass the test below 400.
  const bool answered = curl_easy_perform(client) == CURLE_OK &&
                        curl_easy_getinfo(client, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
  curl_easy_cleanup(client);
  return answered && status < 400;
}

}  // namespace qv
