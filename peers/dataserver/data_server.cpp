/*
 * Answers GETs on the loopback address from one folder and can spoil chosen replies on purpose.
 * Start binds the port and runs the listening loop on its own thread, whose workers call Serve.
 * Serve lower-cases the path, counts the request, finds and reads the file, then picks an error
 * page, a redirect or a streamed body. The body is sent after Serve returns, by callbacks that own
 * the file's content and watch stopping_. The path maps are guarded by lock_, while the counters
 * are atomics.
 */
#include "peers/dataserver/data_server.h"

#include <fnmatch.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/core/whole_file.h"

namespace qv::peers {
namespace {

// Stalled and slow replies each hold a worker; the run and the queue make a few at once.
constexpr std::size_t WorkerCount = 32;
constexpr std::size_t ChunkSize = 16384;

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names pass through as
// they are.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
  return text;
}

std::shared_ptr<const std::string> ReadFile(const std::string& path) {
  std::optional<std::string> content = TryReadWholeFileText(path);
  if (!content) return nullptr;
  return std::make_shared<const std::string>(std::move(*content));
}

}  // namespace

TDataServer::TDataServer(TDataServerOptions Options) : options_(std::move(Options)) {}

TDataServer::~TDataServer() { Stop(); }

bool TDataServer::Start() {
  server_ = std::make_unique<httplib::Server>();
  server_->new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Serve(request.path, &response);
  });
  port_ = options_.Port == 0 ? server_->bind_to_any_port("127.0.0.1")
                             : (server_->bind_to_port("127.0.0.1", options_.Port) ? options_.Port : -1);
  if (port_ <= 0) {
    server_.reset();
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the loop runs would go unseen and leave the loop, and Stop, waiting for ever.
  for (int waited = 0; waited < 5000 && !server_->is_running(); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void TDataServer::Stop() {
  if (!server_) return;
  // Must be set before the join: a stalled reply leaves its loop only when it sees this flag, and
  // the listening thread waits for its workers.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string TDataServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void TDataServer::ResetCounts() {
  requests_ = 0;
  // Replies still in progress keep counting: with three running, the new peak starts at 3, not 0.
  peak_ = running_.load();
  std::lock_guard guard(lock_);
  requested_.clear();
}

std::map<std::string, int> TDataServer::RequestedPaths() const {
  std::lock_guard guard(lock_);
  return requested_;
}

void TDataServer::Enter() {
  const int now = ++running_;
  // A failed exchange reloads peak. If threads arrive with 5 and 6 and the 6 is stored first, the
  // one with 5 rereads 6 and gives up, so the peak does not go down.
  int peak = peak_;
  while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
  }
}

void TDataServer::Leave() { --running_; }

// Without flags "*" also matches "/", so the default pattern covers subfolders. The pattern itself
// is not lower-cased, so a capital letter in it matches nothing.
bool TDataServer::Faulty(const std::string& lowerPath) const {
  return fnmatch(options_.FaultPattern.c_str(), lowerPath.c_str(), 0) == 0;
}

// Looks in the index first and rebuilds it from the whole folder when the path is unknown or its
// file has gone. lock_ is held during the scan, so other lookups wait. Of two names that differ
// only in case, the first one scanned is kept.
std::string TDataServer::FindFile(const std::string& lowerPath) {
  std::lock_guard guard(lock_);
  auto found = files_.find(lowerPath);
  if (found != files_.end() && std::filesystem::exists(found->second)) return found->second;
  // Files come and go while tests prepare the folder: look again.
  files_.clear();
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(options_.Folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // An error on one entry does not end the scan, because it.increment sets the code anew before
    // the loop tests it.
    if (!it->is_regular_file(error)) continue;
    const std::string relative = std::filesystem::relative(it->path(), options_.Folder, error).generic_string();
    files_.emplace(Lower(relative), it->path().string());
  }
  found = files_.find(lowerPath);
  return found == files_.end() ? std::string() : found->second;
}

void TDataServer::Serve(const std::string& path, void* reply) {
  auto& response = *static_cast<httplib::Response*>(reply);
  const std::string lowerPath = Lower(path.substr(path.starts_with("/") ? 1 : 0));
  ++requests_;
  {
    std::lock_guard guard(lock_);
    ++requested_[lowerPath];
  }
  // Entered before the delay, so delayed requests count as running. Each way out of Serve needs
  // one matching Leave.
  Enter();
  const bool faulty = Faulty(lowerPath);
  if (faulty && options_.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.DelayMs));
  const std::string file = lowerPath.find("..") == std::string::npos ? FindFile(lowerPath) : std::string();
  std::shared_ptr<const std::string> content = file.empty() ? nullptr : ReadFile(file);
  const int status = faulty && options_.Status != 0 ? options_.Status : (content ? 200 : 404);
  if (status >= 300 && status < 400) {
    // A redirect that carries the file as well: a client that takes its body stores it.
    response.status = status;
    if (!options_.Location.empty()) response.set_header("Location", options_.Location);
    response.set_content(content ? *content : std::string("moved"), "application/octet-stream");
    Leave();
    return;
  }
  // The content test also catches a forced 200 for a missing file, as the code below dereferences
  // content.
  if (status != 200 || !content) {
    response.status = status;
    response.set_content("<html><body>Error " + std::to_string(status) + "</body></html>", "text/html");
    Leave();
    return;
  }
  const long stallAfter = faulty ? options_.StallAfter : -1;
  const long dropAfter = faulty ? options_.DropAfter : -1;
  // Called again and again with a growing offset. With DropAfter 20000 it sends 16384 bytes, then
  // 3616, and at 20000 returns false, which ends the connection short of the announced length.
  auto provider = [this, content, stallAfter, dropAfter](std::size_t offset, std::size_t length,
                                                        httplib::DataSink& sink) {
    const auto at = static_cast<long>(offset);
    if (dropAfter >= 0 && at >= dropAfter) return false;
    if (stallAfter >= 0 && at >= stallAfter) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return false;
    }
    long limit = static_cast<long>(content->size());
    if (dropAfter >= 0) limit = std::min(limit, dropAfter);
    if (stallAfter >= 0) limit = std::min(limit, stallAfter);
    const std::size_t count = std::min({length, ChunkSize, static_cast<std::size_t>(limit - at)});
    if (count > 0) sink.write(content->data() + offset, count);
    else if (limit == static_cast<long>(content->size())) sink.done();
    return true;
  };
  // Runs when the response is finished or abandoned, so a request counts as running until its body
  // is done.
  auto release = [this](bool) { Leave(); };
  // Endless wins over NoLength, and it bypasses provider, so StallAfter and DropAfter have no
  // effect here.
  if (faulty && options_.Endless) {
    const int trickleMs = options_.TrickleMs;
    response.set_chunked_content_provider(
        "application/octet-stream",
        [this, content, trickleMs](std::size_t offset, httplib::DataSink& sink) {
          if (stopping_) return false;
          if (offset < content->size()) return sink.write(content->data() + offset, content->size() - offset);
          if (trickleMs <= 0) {
            static const std::string zeros(ChunkSize, '\0');
            return sink.write(zeros.data(), zeros.size());
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(trickleMs));
          return sink.write("\0", 1);
        },
        release);
  } else if (faulty && options_.NoLength) {
    response.set_chunked_content_provider(
        "application/octet-stream",
        [provider, content](std::size_t offset, httplib::DataSink& sink) {
          // Without a length the client learns the end only from done().
          if (offset >= content->size()) {
            sink.done();
            return true;
          }
          return provider(offset, content->size() - offset, sink);
        },
        release);
  } else {
    response.set_content_provider(content->size(), "application/octet-stream", provider, release);
  }
}

}  // namespace qv::peers
