#pragma once
// The small download queue (GlobalDownloader) until its own lands: its proxy settings, the number
// of jobs run at once, its pause and the calls of the start, the heartbeat and the shutdown. It
// runs no job.
#include <string>

namespace qv::standin {

class TDownloader {
public:
  bool UseProxy = false;
  std::string ProxyHost;
  std::string ProxyPort = "80";
  std::string ProxyUser;
  std::string ProxyPassword;
  std::string StandardPort;
  int MaxJobs = 3;
  bool Paused = false;

  void SetPaused(bool Value) { Paused = Value; }
  void AbortAll() {}
  void Tick() {}
};

}  // namespace qv::standin
