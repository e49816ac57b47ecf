/*
 * Runs one HTTP request at a time and returns its outcome as a value, failures included. Get and
 * PostForm both go through Perform, which refuses unsuitable URLs, takes the lock, sets the handle
 * up afresh and lets RunRounds drive it. During the rounds libcurl calls back into a TTransfer on
 * the stack, which fills the reply, bounds its size and notes when bytes last moved. Perform then
 * turns libcurl's result and these notes into the reply's flags and error text.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/http/curl_setup.h"

namespace qv {
namespace {

using TSteady = std::chrono::steady_clock;

// What libcurl's callbacks of one request share.
struct TTransfer {
  THttpReply& reply;
  std::int64_t maxSize;
  std::int32_t readTimeoutMs;
  TSteady::time_point lastActivity = TSteady::now();
  // Bytes received plus sent at the last look; a differing sum is what renews lastActivity.
  curl_off_t lastCount = 0;
  bool tooLarge = false;

  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<TTransfer*>(self);
    const std::size_t bytes = size * count;
    // Tested before the append, so Body never grows past the bound: with maxSize 10 and 8 bytes
    // held, 2 more are taken and 3 are refused.
    if (static_cast<std::int64_t>(t.reply.Body.size() + bytes) > t.maxSize) {
      t.tooLarge = true;
      // A count other than the one offered makes libcurl end the transfer with a write error;
      // tooLarge tells Perform the real cause.
      return 0;
    }
    t.reply.Body.append(data, bytes);
    return bytes;
  }

  // Any byte moved in either direction counts as activity.
  static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& t = *static_cast<TTransfer*>(self);
    if (downloaded + uploaded != t.lastCount) {
      t.lastCount = downloaded + uploaded;
      t.lastActivity = TSteady::now();
    }
    return 0;
  }

  // A time-out of 0 or less never counts as idle.
  bool Idle() const {
    return readTimeoutMs > 0 && TSteady::now() - lastActivity > std::chrono::milliseconds(readTimeoutMs);
  }
};

constexpr char FormContentType[] = "Content-Type: application/x-www-form-urlencoded";
// How often the wait for the reply looks at the read time-out.
constexpr int PollRoundMs = 15;

// Runs the request in short rounds, so that the read time-out holds to the round.
CURLcode RunRounds(CURLM* multi, CURL* client, TTransfer& transfer) {
  curl_multi_add_handle(multi, client);
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int pending = 0;
    // The result is copied out at once, because the message does not outlive the removal of the
    // handle below.
    while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
      if (message->msg != CURLMSG_DONE) continue;
      result = message->data.result;
      done = true;
    }
    if (done) break;
    // Looked at only after the finished messages, so a reply completed in this round wins over the
    // time-out.
    if (transfer.Idle()) {
      transfer.reply.TimedOut = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    // Returns early when a socket is ready; the 15 ms are only the longest sleep between two looks
    // at Idle().
    curl_multi_poll(multi, nullptr, 0, PollRoundMs, nullptr);
  }
  curl_multi_remove_handle(multi, client);
  return result;
}

}  // namespace

THttpClient::THttpClient() {
  InitCurlOnce();
  handle_ = curl_easy_init();
  multi_ = curl_multi_init();
}

THttpClient::~THttpClient() {
  // RunRounds takes the handle out of the multi after each request, so the two are no longer
  // joined here.
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_easy_cleanup(static_cast<CURL*>(handle_));
}

THttpReply THttpClient::Get(const std::string& Url) { return Perform(Url, nullptr); }

THttpReply THttpClient::PostForm(const std::string& Url, const std::string& Body) { return Perform(Url, &Body); }

THttpReply THttpClient::Perform(const std::string& Url, const std::string* Body) {
  THttpReply reply;
  const std::string scheme = UrlPartLower(Url, CURLUPART_SCHEME);
  // Decided before the lock and before any traffic, so a refused request returns with Status 0. A
  // URL that does not parse has an empty scheme and is refused as well.
  if (scheme != "https" && !(scheme == "http" && IsLoopbackUrl(Url))) {
    reply.Failed = true;
    reply.ErrorText = scheme == "http" ? "plain http refused for " + UrlPartLower(Url, CURLUPART_HOST)
                                       : "not a web address";
    return reply;
  }
  const std::lock_guard guard(lock_);
  auto* client = static_cast<CURL*>(handle_);
  auto* multi = static_cast<CURLM*>(multi_);
  if (!client || !multi) {
    reply.Failed = true;
    reply.ErrorText = "no HTTP client";
    return reply;
  }
  // Clears the options of the previous request but leaves open connections alone, so they can be
  // reused.
  curl_easy_reset(client);
  // The idle time starts here, through the default value of lastActivity.
  TTransfer transfer{reply, MaxSize, ReadTimeoutMs};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(client, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(client, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(client, CURLOPT_ERRORBUFFER, errorText);
  RestrictToWeb(client);
  SetConnectionOptions(client, Url, "", Proxy.Host, Proxy.Port, Proxy.User, Proxy.Password);
  curl_easy_setopt(client, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(client, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!CaFile.empty()) curl_easy_setopt(client, CURLOPT_CAINFO, CaFile.c_str());
  if (ReadTimeoutMs > 0) curl_easy_setopt(client, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ReadTimeoutMs));
  curl_easy_setopt(client, CURLOPT_WRITEFUNCTION, &TTransfer::OnData);
  curl_easy_setopt(client, CURLOPT_WRITEDATA, &transfer);
  // libcurl calls the progress function only with NOPROGRESS off; without it lastActivity would
  // never be renewed.
  curl_easy_setopt(client, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(client, CURLOPT_XFERINFOFUNCTION, &TTransfer::OnProgress);
  curl_easy_setopt(client, CURLOPT_XFERINFODATA, &transfer);
  curl_slist* headers = nullptr;
  if (Body) {
    headers = curl_slist_append(headers, FormContentType);
    curl_easy_setopt(client, CURLOPT_HTTPHEADER, headers);
    // With the size given, a body containing zero bytes is sent whole. libcurl does not copy
    // POSTFIELDS, so Body and the header list must last until RunRounds returns.
    curl_easy_setopt(client, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body->size()));
    curl_easy_setopt(client, CURLOPT_POSTFIELDS, Body->c_str());
  }
  const CURLcode result = RunRounds(multi, client, transfer);
  long status = 0;
  curl_easy_getinfo(client, CURLINFO_RESPONSE_CODE, &status);
  // Read after a failure too: a reply that broke off in its body has both a Status and Failed.
  reply.Status = static_cast<int>(status);
  curl_slist_free_all(headers);
  // Nothing of the request stays on the handle.
  curl_easy_setopt(client, CURLOPT_POSTFIELDS, nullptr);
  if (result != CURLE_OK) {
    reply.Failed = true;
    // Covers libcurl's own connection time-out; RunRounds has already set the flag for an idle
    // transfer.
    if (result == CURLE_OPERATION_TIMEDOUT) reply.TimedOut = true;
    if (transfer.tooLarge) {
      reply.ErrorText = "reply larger than " + std::to_string(MaxSize) + " bytes";
      // Only an oversized reply loses its partial body; after other failures the bytes received so
      // far stay in Body.
      reply.Body.clear();
    } else if (reply.TimedOut) {
      reply.ErrorText = "time-out after " + std::to_string(ReadTimeoutMs) + " ms";
    } else {
      reply.ErrorText = errorText[0] ? errorText : curl_easy_strerror(result);
    }
  }
  return reply;
}

// Works byte by byte, so a UTF-8 "ä" (C3 A4) becomes "%C3%A4"; a blank becomes "%20", not "+".
std::string FormEncode(std::string_view Text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(Text.size());
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += Hex[byte >> 4];
      encoded += Hex[byte & 15];
    }
  }
  return encoded;
}

bool IsLoopbackUrl(const std::string& Url) {
  const std::string host = UrlPartLower(Url, CURLUPART_HOST);
  // libcurl returns an IPv6 host with its brackets, hence "[::1]".
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace qv
