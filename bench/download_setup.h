#pragma once
// What the download benchmarks share: a data server on 127.0.0.1 for a folder whose index
// qvdata writes, and the services of a background run against it, with a start window that
// counts the run's closing notices.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier_std.h"
#include "platform/http/http_thread.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/run/download_run.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/messages.h"
#include "platform/core/process.h"
#include "platform/core/program_messages.h"

namespace qv::bench {

// Writes the index of Names (a folder of files or a list of names) to Folder/data/dir_410.dat
// and serves Folder.
inline std::unique_ptr<peers::TDataServer> ServeWithIndex(const std::string& Folder, const std::string& Names) {
  TProcess index = TProcess::Start(QV_QVDATA_PATH, {"make-index", Names, Folder + "/data/dir_410.dat"});
  if (!index.Started() || !index.WaitFor(60000) || index.ExitCode() != 0) throw std::runtime_error("make-index failed");
  auto server = std::make_unique<peers::TDataServer>(peers::TDataServerOptions{.Folder = Folder});
  if (!server->Start()) throw std::runtime_error("data server did not start");
  return server;
}

// A run's services for channels 1..Channels of a channel file, each wanted for Days days, and
// one data server.
class TBenchRun {
public:
  TBenchRun(const std::string& ChannelFile, int Channels, int Days, const std::string& ServerUrl)
      : start_(AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
          closings_ += msg == WM_QV_DOWNLOADCLOSING;
          return LRESULT{0};
        })) {
    user_.SetDefaults();
    user_.DownloadDays = Days - 1;
    channels_.LoadChannelFile(ChannelFile);
    std::string group = "group=[Alle]=";
    for (int id = 1; id <= Channels; ++id) group += std::to_string(id) + ";";
    channels_.LoadGroups({group});
    auto server = std::make_unique<TConnection>();
    server->MaskText = ServerUrl + "data/";
    server->HourWeights.fill(1);
    brandpack_.Servers.push_back(std::move(server));
    connections_.Disabled = true;
  }
  ~TBenchRun() { DeallocateHWnd(start_); }
  TBenchRun(const TBenchRun&) = delete;
  TBenchRun& operator=(const TBenchRun&) = delete;

  TDownloadServices Services(TFileControl& Inventory) {
    TDownloadServices services;
    services.User = &user_;
    services.ChannelSetup = &channels_;
    services.Inventory = &Inventory;
    services.Brandpack = &brandpack_;
    services.Edition = &edition_;
    services.ConnManager = &connections_;
    services.StartWindow = start_;
    return services;
  }

  // Starts the run in the background and pumps until it posts its closing notice; Each runs
  // after every round of messages.
  template <typename TEach>
  void RunToEnd(TDownloadRun& Run, TEach Each) {
    TDownloadSettings request;
    request.Background = true;
    closings_ = 0;
    Run.StartDownloadRun(false, &request);
    while (closings_ == 0) {
      WaitMessage(1);
      ProcessMessages();
      Each();
    }
  }

  // Until the run's threads have freed themselves.
  static void WaitForThreads() {
    while (THTTPThread::LiveCount() > 0) {
      WaitMessage(2);
      ProcessMessages();
    }
  }

private:
  TUser user_;
  TChSetup channels_;
  TBrandpack brandpack_;
  TModifierStd edition_;
  TConnManager connections_;
  int closings_ = 0;
  const HWND start_;
};

}  // namespace qv::bench
