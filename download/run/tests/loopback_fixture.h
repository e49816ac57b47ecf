/*
 * Gives a test all that TDownloadRun needs, with servers, folders and log of its own. The
 * constructor makes the listings and fills the inventory, brand pack and channel setup. A test
 * then calls Serve and AddServer for each server it wants, and MakeRun or RunInBackground to build
 * the run on Services(). The services point into the fixture's members, and the run reports back
 * by messages to the fixture's windows, so a wait for it has to pump messages.
 */
#pragma once
// A download run against data servers on 127.0.0.1: listings made up by the generator, server
// folders with an index made by qvdata, local data folders, and the services of a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/dialup/conn_manager.h"
#include "download/editions/modifier_std.h"
#include "platform/http/http_thread.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/queue/downloader.h"
#include "download/run/download_run.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/messages.h"
#include "platform/core/process.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "tools/listings/stored_listings.h"

namespace qv::testing {

namespace fs = std::filesystem;

// Returns void because gtest's ASSERT macros need it. A failure leaves only this function: the
// test is marked as failed, but the caller goes on.
inline void RunQvdata(const std::vector<std::string>& arguments) {
  TProcess process = TProcess::Start(QV_QVDATA_PATH, arguments);
  ASSERT_TRUE(process.Started());
  ASSERT_TRUE(process.WaitFor(20000));
  ASSERT_EQ(process.ExitCode(), 0u) << arguments.front();
}

// A window that counts the messages the run posts to it.
class TMessageCounter {
public:
  // The counts change while messages are dispatched, so a test has to pump before it reads them.
  TMessageCounter()
      : Handle(AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) {
          if (msg == WM_QV_DOWNLOADCLOSING) ++Closings;
          if (msg == WM_QV_STARTCOMMAND && wParam == scNewVersionNotice) ++VersionNotices;
          return LRESULT{0};
        })) {}
  ~TMessageCounter() { DeallocateHWnd(Handle); }
  const HWND Handle;
  int Closings = 0, VersionNotices = 0;
};

// Records what the run tells its view. ShowView makes IsVisible true, so the run sees the same
// answer a real window would give after being shown.
class TFakeView : public IDownloadView {
public:
  bool IsVisible() const override { return Visible; }
  void ShowView() override { Visible = true; }
  void RunChanged() override { ++Changes; }
  void ShowServerMessage(const std::string& Title, const std::string& Text) override {
    Messages.push_back(Title + ": " + Text);
  }
  bool Visible = false;
  int Changes = 0;
  std::vector<std::string> Messages;
};

class LoopbackRun : public ::testing::Test {
protected:
  // The group line in the constructor names channels 1 to 4, so it has to change along with this
  // number.
  static constexpr int Channels = 4;

  LoopbackRun() {
    // Cuts off the time of day, so that 46371.75 becomes day 46371.
    today_ = static_cast<int>(std::trunc(UserClockNow()));
    listings::TListingsOptions options;
    options.Channels = Channels;
    options.Days = 3;
    options.FirstDay = today_;
    listing_ = listings::CopyStoredListings(Path("made"), options);
    for (const char* folder : {"local/TVData", "local/TVConfig", "local/Lines", "local/Brand"})
      fs::create_directories(Path(folder));
    fs::copy(listing_.ChannelFile, Path("local/TVConfig"));
    log_ = Path("log.txt");
    SetLogFileName(log_);

    user_.SetDefaults();
    // One day fewer than the listings cover, so a server holds more days than the user asks for.
    user_.DownloadDays = 2;
    inventory_.DataFolder = Path("local/TVData");
    inventory_.ChannelFileFolder = Path("local/TVConfig");
    inventory_.LineFolder = Path("local/Lines");
    inventory_.BrandPackFolder = Path("local/Brand");
    inventory_.BrandPackNumber = 2;
    inventory_.ChannelFileCodes = {"001"};
    brandpack_.Key = edition_.BrandPackPassword;
    channels_.LoadChannelFile(listing_.ChannelFile);
    channels_.LoadGroups({"group=[Alle]=1;2;3;4;"});
    connections_.Disabled = true;
  }
  // The order matters: the run goes first, then the HTTP threads are given time to end, and only
  // then do the servers they may still be talking to go away. The log name is reset before the
  // temporary folder is removed with root_.
  ~LoopbackRun() override {
    run_.reset();
    PumpUntil([] { return THTTPThread::LiveCount() == 0; });
    servers_.clear();
    SetLogFileName("");
  }

  std::string Path(const std::string& relative) const { return root_.Path() + "/" + relative; }

  // A server folder with the made-up files below "data/" and its index; extra names are
  // listed in the index without a file behind them.
  peers::TDataServer& Serve(const std::string& name, peers::TDataServerOptions options = {},
                            const std::vector<std::string>& extraNames = {}) {
    const std::string folder = Path(name);
    fs::create_directories(folder + "/data");
    // fs::copy throws when the target exists, so each server name can be used once in a test.
    for (const std::string& file : listing_.DayFiles) fs::copy(file, folder + "/data");
    std::ofstream names(folder + "/names.txt");
    // Read before the index is made, so dir_410.dat does not list itself.
    for (const auto& entry : fs::directory_iterator(folder + "/data")) names << entry.path().filename().string() << "\n";
    for (const std::string& extra : extraNames) names << extra << "\n";
    // Closing writes out the buffered names; qvdata, a process of its own, would otherwise read an
    // incomplete list.
    names.close();
    RunQvdata({"make-index", folder + "/names.txt", folder + "/data/dir_410.dat"});
    options.Folder = folder;
    // Held by pointer, so the reference returned for one server stays valid when the vector grows
    // for the next.
    servers_.push_back(std::make_unique<peers::TDataServer>(options));
    EXPECT_TRUE(servers_.back()->Start());
    return *servers_.back();
  }
  // A brand-pack server entry whose mask line asks the server's "Data/" folder (in capitals:
  // the run asks in lower case) for the index.
  void AddServer(const peers::TDataServer& server, int weight) {
    auto connection = std::make_unique<TConnection>();
    connection->Name = "server" + std::to_string(brandpack_.Servers.size() + 1);
    connection->MaskText = "{dir_*.dat} " + server.BaseUrl() + "Data/";
    // The same weight for every hour keeps the choice of server independent of the time the test
    // runs at.
    connection->HourWeights.fill(weight);
    brandpack_.Servers.push_back(std::move(connection));
  }

  // Put together anew on each call. A test that wants its own storeFile_ sets it before MakeRun,
  // as the value is copied here, while failedRuns_ is shared by address and keeps counting from
  // run to run.
  TDownloadServices Services() {
    TDownloadServices services;
    services.User = &user_;
    services.ChannelSetup = &channels_;
    services.Inventory = &inventory_;
    services.Brandpack = &brandpack_;
    services.Edition = &edition_;
    services.ConnManager = &connections_;
    services.Downloader = &downloader_;
    // Makes a text recognisable by its number: id 114020621 gives "T114020621".
    services.GetText = [](std::int32_t id) { return "T" + std::to_string(id); };
    services.StartWindow = start_.Handle;
    services.FailedRunCount = &failedRuns_;
    services.ProgramVersion = "4.2";
    services.StoreFile = storeFile_;
    return services;
  }

  TDownloadRun& MakeRun(IDownloadView* view = nullptr) {
    TDownloadServices services = Services();
    run_ = std::make_unique<TDownloadRun>(services, view);
    // Long enough that a loaded machine does not time a sound transfer out.
    run_->TransferTimeout = 10000;
    run_->Random = [](int) { return 1; };  // the first server with a weight
    return *run_;
  }

  // Starts a background run and waits for its closing notice.
  TDownloadRun& RunInBackground() {
    // A run already made by the test is used as it stands, so its settings can be changed first;
    // otherwise one without a view is made.
    TDownloadRun& run = run_ ? *run_ : MakeRun();
    request_.Background = true;
    request_.RequesterWindow = requester_.Handle;
    run.StartDownloadRun(false, &request_);
    // Closings is not set back here, so a second call in the same test would be satisfied by the
    // first notice.
    EXPECT_TRUE(PumpUntil([&] { return start_.Closings > 0; })) << "state " << int(run.State);
    return run;
  }

  std::string LogText() const {
    const auto bytes = ReadWholeFile(log_);
    return std::string(bytes.begin(), bytes.end());
  }
  std::vector<std::string> LocalFiles(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path(folder))) names.push_back(entry.path().filename().string());
    // The order of a directory_iterator is unspecified; sorting here and in MadeDayFiles lets the
    // two lists be compared directly.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> MadeDayFiles() const {
    std::vector<std::string> names;
    for (const std::string& file : listing_.DayFiles) names.push_back(fs::path(file).filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first and so destroyed last, after the members that use files below it.
  TempFolder root_;
  int today_ = 0;
  listings::TListingsResult listing_;
  std::string log_;
  TUser user_;
  TChSetup channels_;
  TFileControl inventory_;
  TBrandpack brandpack_;
  TModifierStd edition_;
  TConnManager connections_;
  TDownloader downloader_;
  TMessageCounter start_, requester_;
  std::int32_t failedRuns_ = 0;
  TDownloadSettings request_;
  std::vector<std::unique_ptr<peers::TDataServer>> servers_;
  TStoreFile storeFile_;  // empty: the real folders
  // Declared last and so destroyed first, as it works on the members above.
  std::unique_ptr<TDownloadRun> run_;
};

}  // namespace qv::testing
