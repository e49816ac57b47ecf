// A first start on a fresh profile, as scripts/run makes it: through the real welcome window's
// pages to its "load now", which starts a background download from a data server on 127.0.0.1;
// the day files land in the data folder, the cache serves their broadcasts and the grid shows
// them; the banner the index names and the channel logos come from the same server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "download/editions/modifier_tellmar.h"
#include "download/inventory/brandpack_writer.h"
#include "grid/browser/tv_browser.h"
#include "download/logos/channel_logo.h"
#include "options/headend/download_request.h"
#include "options/postal/postal_writer.h"
#include "foundation/time/format_date_time.h"
#include "download/run/download_run.h"
#include "download/window/frm_download.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/process.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_pump.h"
#include "shell/sequence/tests/start_profile.h"
#include "shell/welcome/frm_wellcome.h"
#include "shell/sequence/window_cells.h"
#include "shell/startwin/download_window_link.h"
#include "shell/startwin/frm_start.h"
#include "shell/pagescript/script_manager.h"
#include "shell/startwin/start_window_links.h"
#include "tools/listings/demo_pictures.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

class FirstStartDownloadTest : public ::testing::Test {
protected:
  static constexpr int Channels = 12;

  FirstStartDownloadTest() {
    TestApplication();
    std::filesystem::copy_file(QV_STRUCT_KV_PATH, profile.Program() + "/Struct_KV.so");
    // The installation brings the line-up and the brand pack, the server the listings.
    for (const auto& entry : fs::directory_iterator(profile.DataRoot() + "/TVData")) fs::remove(entry.path());
    const std::string served = profile.Root() + "/served";
    fs::create_directories(served + "/data");
    fs::create_directories(served + "/banner");
    peers::TDataServerOptions serving;
    serving.Folder = served;
    serving.FaultPattern = "data/vd*";
    serving.DelayMs = 150;  // long enough to see the run at work
    server = std::make_unique<peers::TDataServer>(serving);
    EXPECT_TRUE(server->Start());

    listings::TListingsOptions options;
    options.Channels = Channels;
    options.Days = 3;
    options.FirstDay = static_cast<int>(std::trunc(UserClockNow()));
    options.LogoBaseUrl = server->BaseUrl() + "logos/";
    made = listings::WriteListings(profile.Root() + "/made", options);
    for (const std::string& file : made.DayFiles) fs::copy(file, served + "/data");
    fs::copy(profile.Root() + "/made/TVLogos", served + "/logos");
    // The installed channel file names the logos.
    for (const auto& entry : fs::directory_iterator(profile.DataRoot() + "/TVConfig")) fs::remove(entry.path());
    fs::copy(made.ChannelFile, profile.DataRoot() + "/TVConfig");
    const std::vector<std::uint8_t> banner = listings::DemoBannerPng();
    std::ofstream(served + "/banner/demo.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(banner.data()), static_cast<std::streamsize>(banner.size()));
    std::ofstream(profile.Root() + "/banners.txt")
        << "date=" << FormatDateTime("d.m.yyyy", UserClockNow()) << "\nvalid=30\nmodifier=0;2\n"
        << "rooturl=" << server->BaseUrl() << "banner/\nbannerplace.banner1.file=demo.png\n"
        << "bannerplace.banner1.url=http://www.example.org/angebot\n";
    TProcess index = TProcess::Start(QV_QVDATA_PATH, {"make-index", "--banners", profile.Root() + "/banners.txt",
                                                      served + "/data", served + "/data/dir_410.dat"});
    EXPECT_TRUE(index.Started() && index.WaitFor(20000) && index.ExitCode() == 0);
    // A new user who has the banners on.
    profile.WriteSettings(0, "standard.qvrskin", [](TUser& user) { user.CommzOn = true; });
    TBrandpack pack;
    pack.Key = DefaultBrandPackPassword;
    pack.AddChannelFileCode("std");
    auto connection = std::make_unique<TConnection>();
    connection->Name = "loopback";
    connection->MaskText = "{dir_*.dat} " + server->BaseUrl() + "data/";
    connection->HourWeights.fill(1);
    pack.Servers.push_back(std::move(connection));
    const std::vector<std::uint8_t> bytes = WriteBrandpack(pack, {});
    std::ofstream(profile.DataRoot() + "/TVOther/bps0002_46370.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The welcome window as the user meets it, once the start opens it: through its pages to the
  // data page, where "load now" starts the download in the background and ends the welcome.
  void WalkThroughTheWelcome() {
    auto* welcome = dynamic_cast<TfrmWellcome*>(QApplication::activeModalWidget());
    if (!welcome) {
      QTimer::singleShot(20, [this] { WalkThroughTheWelcome(); });
      return;
    }
    welcomed = true;
    TScriptmanager& pages = welcome->Engine();
    const auto click = [&](const std::string& name) {
      static_cast<QAbstractButton*>(pages.Find(name)->Control.data())->click();
      ProcessMessages();
    };
    for (int i = 0; i < 8 && pages.CurrentPageName() != "Dataload"; ++i) {
      if (pages.CurrentPageName().empty()) {
        ProcessMessages();
        continue;
      }
      SaveSnapshot(RenderWidget(*welcome), "first_start_welcome_" + pages.CurrentPageName());
      click("btnNext");
    }
    ASSERT_EQ(pages.CurrentPageName(), "Dataload") << "no day files yet";
    SaveSnapshot(RenderWidget(*welcome), "first_start_welcome_Dataload");
    click("btnLoadbehind");
  }

  TStartProfile profile{Channels};
  TQtMessagePump pump;
  listings::TListingsResult made;
  std::unique_ptr<peers::TDataServer> server;
  bool welcomed = false;
};

TEST_F(FirstStartDownloadTest, TheWelcomeWindowsDownloadFillsTheDataFolderAndTheCache) {
  QTimer::singleShot(0, [this] { WalkThroughTheWelcome(); });
  TfrmStart start;
  TDownloadRunControl* downloads = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    downloads = start.Links() ? start.Links()->Downloads.get() : nullptr;
    return downloads && downloads->DownloadBusy();
  })) << "the run started";
  EXPECT_TRUE(welcomed);
  EXPECT_EQ(GlobalSettings->CountryId, GlobalModifier->DefaultCountry) << "the country the welcome offered";
  EXPECT_FALSE(GlobalSettings->DialUpConnection);
  auto* link = static_cast<TDownloadWindowLink*>(downloads->DownloadWindow.get());
  EXPECT_TRUE(link->Settings().Background);
  EXPECT_FALSE(link->Window().isVisible()) << "a background run";
  ASSERT_TRUE(PumpUntil([&] {
    link = static_cast<TDownloadWindowLink*>(downloads->DownloadWindow.get());
    return link && link->State() == dsDataPhase && link->Window().Run().ActiveTransfers > 0;
  }));
  SaveSnapshot(RenderWidget(link->Window()), "first_start_download");

  ASSERT_TRUE(PumpUntil([&] { return !downloads->DownloadWindow; })) << "the run ended and was evaluated";
  EXPECT_EQ(downloads->FailedDownloadRuns, 0);
  ASSERT_TRUE(PumpUntil([] { return MainWindow && MainWindow->isVisible(); }));
  for (const std::string& file : made.DayFiles)
    EXPECT_TRUE(fs::exists(profile.DataRoot() + "/TVData/" + fs::path(file).filename().string())) << file;
  EXPECT_EQ(GlobalFileControl->VdFiles.size() + GlobalFileControl->NgFiles.size(), made.DayFiles.size());
  EXPECT_GT(GlobalSettings->DownloadStamp27, 0);
  // The run's own transfers, and beside them the queue's logos and banner: "load now" in the
  // welcome starts the run before the main window asks for those.
  EXPECT_LE(server->PeakParallel(), TDownloadRun::DefaultParallelLimit + GlobalDownloader->ParallelLimit);

  // The banner of the index's source list and every channel's logo arrive through the queue.
  ASSERT_TRUE(PumpUntil([] { return !MainWindow->Banner1->isHidden() && MainWindow->Banner1->width() == listings::BannerWidth; }))
      << "the banner is shown";
  EXPECT_TRUE(fs::exists(profile.DataRoot() + "/TVTemp/demo.png"));
  EXPECT_TRUE(fs::exists(profile.DataRoot() + "/TVTemp/cmzSources.dat"));
  EXPECT_TRUE(MainWindow->btnComzInfo->isEnabled()) << "the banner has a link";
  ASSERT_TRUE(PumpUntil([] {
    for (int i = 0; i < GlobalChannelSetup->GetChannelCount(); ++i)
      if (!GlobalChannelSetup->GetChannel(i)->Logo) return false;
    return true;
  })) << "every channel has its logo";
  const TChannel& first = *GlobalChannelSetup->GetChannel(0);
  EXPECT_EQ(ChannelLogoURL(first), server->BaseUrl() + "logos/" + listings::LogoFileName(first.ID));
  EXPECT_EQ(first.Logo->Pixels(), listings::ChannelLogo(first.ID));
  PumpUntil([] { return false; }, 4000);  // the logos' repaint comes 3 s after the last one
  const QImage window = RenderWidget(*MainWindow);
  SaveSnapshot(window, "main_window_banner_logos");
  const QPoint banner = MainWindow->Banner1->mapTo(MainWindow.get(), QPoint(14, 30));
  EXPECT_EQ(SamplePixel(window, banner.x(), banner.y()), TColor(0x3CDCF0)) << "a yellow bar of the banner";

  TVD client;
  GlobalVDSocket->RegisterClient(&client);
  const TDateTime today = std::trunc(UserClockNow());
  EXPECT_TRUE(PumpUntil([&] {
    client.RequestChannelData(0, 1, today, today + 1);
    return client.GetCount() > 0;
  })) << "the cache serves the downloaded broadcasts";
  GlobalVDSocket->UnregisterClient(&client);
  EXPECT_TRUE(PumpUntil([] { return !MainWindow->Browser->Cells().empty(); })) << "the grid shows them";

  // A background run with the main window up: the download sign shows and the download button's
  // caption turns red while it works, and both go back when it has ended.
  const TColor idleCaption = MainWindow->btnOptions->Font().Color;
  PostMessage(StartWindowHandle, WM_QV_STARTDOWNLOAD, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return downloads->DownloadBusy(); }));
  EXPECT_TRUE(MainWindow->imgStatusDownload->isVisible());
  EXPECT_EQ(MainWindow->btnDownload->Font().Color, clRed);
  ASSERT_TRUE(PumpUntil([&] { return !downloads->DownloadWindow; }));
  EXPECT_FALSE(MainWindow->imgStatusDownload->isVisible());
  EXPECT_EQ(MainWindow->btnDownload->Font().Color, idleCaption);
}

// The media-centre edition has no welcome window: its first start shows the main window at
// once, and what the download brings fills the grid of the edition's default country's channels.
TEST_F(FirstStartDownloadTest, TheMediaCentreEditionsFirstStartShowsTheDownloadedListings) {
  GlobalModifier = std::make_unique<TModifierTellmar>();
  TfrmStart start;
  ASSERT_TRUE(PumpUntil([] { return MainWindow && MainWindow->isVisible(); }));
  EXPECT_EQ(GlobalSettings->CountryId, GlobalModifier->DefaultCountry);
  ASSERT_TRUE(PumpUntil([] { return MainWindow->ChannelBox->ChannelCount() == Channels; })) << "the country's group";
  EXPECT_TRUE(MainWindow->Browser->Cells().empty()) << "nothing downloaded yet";

  PostMessage(StartWindowHandle, WM_QV_STARTDOWNLOAD, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return start.Links()->Downloads && start.Links()->Downloads->DownloadBusy(); }));
  // A slow machine takes its time over the served files' delays.
  ASSERT_TRUE(PumpUntil([&] { return !start.Links()->Downloads->DownloadWindow; }, 120000)) << "the run ended";
  EXPECT_EQ(GlobalFileControl->VdFiles.size() + GlobalFileControl->NgFiles.size(), made.DayFiles.size());
  EXPECT_TRUE(PumpUntil([] {
    const TTVBrowser& grid = *MainWindow->Browser;
    return !grid.Cells().empty() && grid.GetRenderedTileCount() > 0 && grid.VertScrollBar().Position() > 0 &&
           !grid.SoftMotionRunning();
  })) << "the grid shows the listings at the current time";
  SaveSnapshot(RenderWidget(*MainWindow), "media_centre_first_start");
}

// The head-end dialog's postal download on the program's start window: the download window takes
// the waiting request, fetches the line-up file of the requested postal code (not of the stored
// one), follows its states back to the requester and tells it of the end.
TEST_F(FirstStartDownloadTest, AHeadEndRequestFetchesTheRequestedPostalFile) {
  const std::string served = profile.Root() + "/served/data";
  const int today = static_cast<int>(std::trunc(UserClockNow()));
  for (int group : {24, 160}) {
    const TPostalBytes file = MakeDemoPostalFile({.Group = group, .Channels = Channels});
    std::ofstream(served + "/" + PostalFileName(group, today), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  TProcess index = TProcess::Start(QV_QVDATA_PATH, {"make-index", served, served + "/dir_410.dat"});
  ASSERT_TRUE(index.Started() && index.WaitFor(20000) && index.ExitCode() == 0);

  TfrmStart start;
  start.WelcomeRunner = [&](std::int32_t) {
    TfrmWellcome window(&start);
    QTimer::singleShot(0, &window, &QDialog::accept);
    return window.Execute();
  };
  ASSERT_TRUE(PumpUntil([] { return MainWindow && MainWindow->isVisible(); }));
  GlobalSettings->DownloadValue124 = 12345;  // the stored choice lies in another postal group

  int closings = 0;
  std::vector<int> states;
  const HWND requester = AllocateHWnd([&](UINT msg, WPARAM, LPARAM) {
    if (msg == WM_QV_DOWNLOADCLOSING) ++closings;
    return LRESULT{0};
  });
  TDownloadSettings request;
  request.Mask.Kind = 1;
  request.Mask.PostalCode = 80331;
  request.Mask.LineGroupNumber = 0;
  request.RequesterWindow = requester;
  request.OnState = [&](TDownloadRun*, std::uint8_t state, std::int32_t) { states.push_back(state); };
  RequestDownload(request, StartWindowHandle);
  ASSERT_TRUE(PumpUntil([&] { return closings > 0; }));
  EXPECT_FALSE(DownloadSettings) << "the download window went with its request";
  std::vector<std::string> lines;
  for (const auto& entry : fs::directory_iterator(GlobalFileControl->LineFolder))
    lines.push_back(entry.path().filename().string());
  EXPECT_EQ(lines, (std::vector<std::string>{PostalFileName(160, today)}));
  EXPECT_FALSE(GlobalFileControl->GetDataFilePath(LineKindUS, 80331).empty()) << "the line-up files were scanned";
  EXPECT_FALSE(states.empty());
  DeallocateHWnd(requester);
}

}  // namespace
}  // namespace qv
