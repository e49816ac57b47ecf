/*
 * Drives THttpClient against servers that run on a thread of the test process and checks status,
 * body and error fields of each reply. TLoopbackServer offers plain HTTP pages on a free port, and
 * the certificate test sets up its own TLS server the same way. Both must be bound and listening
 * before the first request, and both are stopped before their thread is joined. Several tests
 * change a setting between two requests of one client, so they also show that the next request
 * uses the new value.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

// A small server on 127.0.0.1 with the pages the tests ask for.
class TLoopbackServer {
public:
  TLoopbackServer() {
    // Sends back the content type and the body joined by a bar, so one comparison covers both what
    // was posted and how it was labelled.
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
    });
    server_.Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<response/>", "text/xml");
    });
    // The target is a real page of this server: a client that followed the redirect would come
    // back with 200 and "<response/>" instead of 302 and "moved".
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", "/page");
      response.set_content("moved", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("not here", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(5000, 'x'), "text/plain");
    });
    // Binding comes before the thread starts, so port_ is set once and can be read by Url without
    // a lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the listening loop runs would not reach it.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TLoopbackServer() {
    // Stopping makes the listening call return, which lets the join finish. A thread destroyed
    // while still joinable would end the whole program.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(HttpClient, PostsTheBodyAsItStandsAndReturnsStatusAndBody) {
  TLoopbackServer server;
  THttpClient client;
  // The leading ampersand and the ready-made %26 must arrive unchanged, which shows that PostForm
  // does not encode its body again.
  const THttpReply posted = client.PostForm(server.Url("/echo"), "&a=1&b=x%26y");
  EXPECT_FALSE(posted.Failed) << posted.ErrorText;
  EXPECT_EQ(posted.Status, 200);
  EXPECT_EQ(posted.Body, "application/x-www-form-urlencoded|&a=1&b=x%26y");
  // The same handle serves a GET next, without the post's body.
  const THttpReply got = client.Get(server.Url("/page"));
  EXPECT_EQ(got.Status, 200);
  EXPECT_EQ(got.Body, "<response/>");
}

// A status of 302 or 404 is still a reply: Failed stays false and the caller has to look at
// Status.
TEST(HttpClient, ReturnsRedirectsAndErrorStatusesAsTheyCame) {
  TLoopbackServer server;
  THttpClient client;
  struct TCase {
    const char* path;
    int status;
    const char* body;
  };
  for (const TCase& c : {TCase{"/moved", 302, "moved"}, TCase{"/missing", 404, "not here"}}) {
    const THttpReply reply = client.Get(server.Url(c.path));
    EXPECT_FALSE(reply.Failed) << c.path;
    EXPECT_EQ(reply.Status, c.status) << c.path;
    EXPECT_EQ(reply.Body, c.body) << c.path;
  }
}

TEST(HttpClient, FailsWithoutAReply) {
  TLoopbackServer server;
  THttpClient client;
  // The page sleeps for 1500 ms, five times this limit, so the time-out comes well before the
  // answer.
  client.ReadTimeoutMs = 300;
  const THttpReply slow = client.Get(server.Url("/slow"));
  EXPECT_TRUE(slow.Failed);
  EXPECT_TRUE(slow.TimedOut);
  EXPECT_NE(slow.ErrorText.find("time-out"), std::string::npos) << slow.ErrorText;

  // The page has 5000 bytes, five times the bound. The reply then fails without being called a
  // time-out, and the part that did arrive is not handed out.
  client.MaxSize = 1000;
  const THttpReply big = client.Get(server.Url("/big"));
  EXPECT_TRUE(big.Failed);
  EXPECT_FALSE(big.TimedOut);
  EXPECT_TRUE(big.Body.empty());

  // Nothing listens on port 1.
  const THttpReply refused = client.Get("http://127.0.0.1:1/page");
  EXPECT_TRUE(refused.Failed);
  EXPECT_EQ(refused.Status, 0);
}

TEST(HttpClient, GoesThroughTheProxyItIsGiven) {
  TLoopbackServer server;
  THttpClient client;
  // Nothing listens on port 1: a request that went there failed.
  client.Proxy = {"127.0.0.1", "1", "user", "secret"};
  EXPECT_TRUE(client.Get(server.Url("/page")).Failed);
  // The same client goes direct again once the proxy is cleared, so the earlier proxy does not
  // stick to later requests.
  client.Proxy = {};
  EXPECT_EQ(client.Get(server.Url("/page")).Status, 200);
}

// Three requests separate the two checks: an unknown signer fails, a known signer with the right
// name passes, and the same signer with another host name fails.
TEST(HttpClient, ChecksTheCertificateAndTheHostName) {
  const std::string data = QV_TEST_DATA_DIR;
  httplib::SSLServer server((data + "/server.pem").c_str(), (data + "/server.key").c_str());
  server.Get("/page", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string ip = "https://127.0.0.1:" + std::to_string(port) + "/page";
  {
    // Gone before the server stops, so that no kept-alive connection holds it.
    THttpClient client;
    // Signed by a CA the system does not know.
    EXPECT_TRUE(client.Get(ip).Failed);
    // From here on the signer is known, so the failure on localhost below comes down to the name
    // in the certificate.
    client.CaFile = data + "/test_ca.pem";
    const THttpReply trusted = client.Get(ip);
    EXPECT_FALSE(trusted.Failed) << trusted.ErrorText;
    EXPECT_EQ(trusted.Body, "ok");
    // The certificate names 127.0.0.1 only.
    EXPECT_TRUE(client.Get("https://localhost:" + std::to_string(port) + "/page").Failed);
  }
  server.stop();
  thread.join();
}

TEST(HttpClient, SpeaksPlainHttpOnlyToTheLoopbackHost) {
  THttpClient client;
  // One plain HTTP address on a foreign host and two schemes that are neither http nor https.
  // Status 0 means that no server answered.
  for (const char* url : {"http://example.invalid/x", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
    // The posted password gives the error text something to leak; the last check in the loop makes
    // sure it does not.
    const THttpReply reply = client.PostForm(url, "&password=secret");
    EXPECT_TRUE(reply.Failed) << url;
    EXPECT_EQ(reply.Status, 0) << url;
    EXPECT_EQ(reply.ErrorText.find("secret"), std::string::npos) << url;
  }
  EXPECT_TRUE(IsLoopbackUrl("http://127.0.0.1:8080/a"));
  EXPECT_TRUE(IsLoopbackUrl("http://localhost/a"));
  // The host has to match as a whole: this one only begins with the loopback address and belongs
  // to another domain.
  EXPECT_FALSE(IsLoopbackUrl("http://127.0.0.1.example.com/a"));
}

TEST(HttpClient, TwoThreadsShareOneClient) {
  TLoopbackServer server;
  THttpClient client;
  // One slot for each thread, so the two write to different elements and need no lock.
  std::vector<std::string> bodies(2);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      // The threads post "&n=0" and "&n=1" at the same time. If the shared client mixed up its
      // requests, a thread would get the other's digit back, and that body is kept for the failure
      // message.
      for (int round = 0; round < 10; ++round) {
        const std::string body = "&n=" + std::to_string(i);
        const THttpReply reply = client.PostForm(server.Url("/echo"), body);
        if (reply.Body != "application/x-www-form-urlencoded|" + body) bodies[i] = reply.Body;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(bodies[0], "");
  EXPECT_EQ(bodies[1], "");
}

TEST(HttpClient, FormEncodeKeepsOnlyTheUnreservedCharacters) {
  struct TCase {
    const char* plain;
    const char* encoded;
  };
  // A space becomes %20 and not a plus, so "5 9:05" turns into "5%209%3A05". Encoding goes byte by
  // byte: the letter ä is two bytes in UTF-8 and gives two escapes, %C3%A4.
  for (const TCase& c : {TCase{"abc-XYZ_0.9~", "abc-XYZ_0.9~"}, TCase{"a&b=c", "a%26b%3Dc"},
                         TCase{"2008-3-05 9:05", "2008-3-05%209%3A05"}, TCase{"ä+%", "%C3%A4%2B%25"},
                         TCase{"", ""}})
    EXPECT_EQ(FormEncode(c.plain), c.encoded) << c.plain;
}

}  // namespace
}  // namespace qv
