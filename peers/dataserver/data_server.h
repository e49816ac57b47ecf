#pragma once
// A programme-data server as the download run meets it: plain GETs of the files below one
// folder (brand pack, index files, day, week, channel and line-up files, logos), answered with
// a Content-Length. Paths are matched in lower case, as the run requests them, and a query
// ("?ab=...") is ignored. Listens on 127.0.0.1 only.
//
// Fault modes for tests apply to the paths that match FaultPattern: a fixed status (a 3xx one
// with a Location and the file as its body), no Content-Length, a stall or a dropped
// connection after some bytes, a body that never ends (at full speed or trickling), a delay
// before answering.
// The server counts the requests it is serving at once and the most it served at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace qv::peers {

struct TDataServerOptions {
  std::string Folder;
  int Port = 0;                 // 0: a free port chosen by the system
  std::string FaultPattern = "*";  // shell pattern over the lower-case path without "/"
  int Status = 0;               // answer every matching path with this status (0: serve)
  bool NoLength = false;        // send matching files without Content-Length
  long StallAfter = -1;         // send this many bytes, then nothing until the server stops
  long DropAfter = -1;          // send this many bytes, then close the connection
  int DelayMs = 0;              // wait before answering a matching path
  std::string Location = {};    // the Location header of a Status reply
  bool Endless = false;         // after the file, zero bytes for ever (no Content-Length)
  int TrickleMs = 0;            // with Endless: one byte every so many ms
};

class TDataServer {
public:
  explicit TDataServer(TDataServerOptions Options);
  ~TDataServer();
  TDataServer(const TDataServer&) = delete;
  TDataServer& operator=(const TDataServer&) = delete;

  // Binds and starts serving on a thread of its own; false when the port cannot be bound.
  bool Start();
  // Ends stalled replies and stops; called by the destructor too.
  void Stop();
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>/".
  std::string BaseUrl() const;

  int Requests() const { return requests_; }
  int PeakParallel() const { return peak_; }
  void ResetCounts();
  // The lower-case paths requested so far, with how often.
  std::map<std::string, int> RequestedPaths() const;

private:
  void Serve(const std::string& path, void* response);
  std::string FindFile(const std::string& lowerPath);
  bool Faulty(const std::string& lowerPath) const;
  void Enter();
  void Leave();

  TDataServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> requests_ = 0, running_ = 0, peak_ = 0;
  mutable std::mutex lock_;
  std::map<std::string, std::string> files_;  // lower-case relative path -> full path
  std::map<std::string, int> requested_;
};

}  // namespace qv::peers
