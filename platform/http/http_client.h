#pragma once
// THttpClient: GET and form POST on the calling thread, the reply kept in memory. One client
// keeps one libcurl handle (so a connection is reused); a lock serialises its requests, so two
// threads that share a client never use the handle at once.
//
// Only http and https are spoken; certificates and host names are always checked (CaFile names
// the bundle to trust in place of the system's, for a test CA). Plain http is refused for any host but the loopback address, so that
// nothing secret travels in the clear. No redirect is
// followed: a 3xx is returned as it came.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace qv {

struct THttpProxy {
  std::string Host, Port, User, Password;  // Host empty: a direct connection
};

struct THttpReply {
  // The status of the reply's last status line; 0 when none came.
  int Status = 0;
  std::string Body;
  // No complete reply: the connection failed, timed out, was refused or ran over MaxSize.
  bool Failed = false;
  bool TimedOut = false;
  // Why it failed, in English; never holds the request body.
  std::string ErrorText;
};

class THttpClient {
public:
  static constexpr std::int32_t DefaultReadTimeoutMs = 20000;
  static constexpr std::int64_t DefaultMaxSize = std::int64_t{16} << 20;

  THttpClient();
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // Longest wait for the connection and between two pieces of the reply, in ms; 0 waits on.
  std::int32_t ReadTimeoutMs = DefaultReadTimeoutMs;
  std::int64_t MaxSize = DefaultMaxSize;
  THttpProxy Proxy;
  std::string CaFile;

  THttpReply Get(const std::string& Url);
  // Posts Body as it stands with the content type "application/x-www-form-urlencoded".
  THttpReply PostForm(const std::string& Url, const std::string& Body);

private:
  THttpReply Perform(const std::string& Url, const std::string* Body);

  std::mutex lock_;
  void* handle_ = nullptr;  // CURL*
  void* multi_ = nullptr;   // CURLM*, which runs the handle in rounds
};

// The percent-encoded form of a form field's value or key (RFC 3986 unreserved kept).
std::string FormEncode(std::string_view Text);

// Whether Url names the loopback host (127.0.0.1, ::1 or localhost).
bool IsLoopbackUrl(const std::string& Url);

}  // namespace qv
