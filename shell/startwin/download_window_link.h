#pragma once
// The download window (DownloadWindow) and its request (DownloadSettings) of one run, as the
// start window's download-run control sees them: the window is made on the program's services
// and freed with the request when the run has been evaluated.
#include <memory>

#include "download/run/download_settings.h"
#include "shell/heartbeat/download_run_control.h"

namespace qv {

class TfrmDownload;

class TDownloadWindowLink : public IDownloadWindow {
public:
  // failedRuns is the start window's count of runs in a row that reached no server.
  explicit TDownloadWindowLink(std::int32_t& failedRuns);
  ~TDownloadWindowLink() override;

  int State() const override;
  void StartRun(bool flag, bool background, std::int32_t headEndValue, bool retryAllowed) override;
  void StopRun() override;
  void Hide() override;
  bool HeadEndRun() const override;
  bool RunSucceeded() const override;
  bool DataComplete() const override;
  bool StoreFailed() const override;
  std::set<int> NewFileKinds() const override;
  std::string NewVersionText() const override;

  TfrmDownload& Window() { return *window_; }
  TDownloadSettings& Settings() { return settings_; }

private:
  TDownloadSettings settings_;
  bool requested_ = false;  // settings_ came from a requester
  std::unique_ptr<TfrmDownload> window_;
};

}  // namespace qv
