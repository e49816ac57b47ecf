/*
 * Runs the logo manager against a local data server, a real download queue and a clock the tests
 * move by hand. Cached and served pictures differ in their red value, which tells where a loaded
 * logo came from. A hidden window counts the messages, and TickAt stands in for the program's
 * timer.
 */
#include "download/logos/logo_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "download/logos/channel_logo.h"
#include "download/queue/downloader.h"
#include "foundation/graphics/image_encoders.h"
#include "foundation/time/file_date.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/pump_until.h"
#include "recording/planner/tests/test_channels.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr TDateTime Day = 46000;
// TDateTime counts in days, so a second is this fraction of one.
constexpr TDateTime Second = 1.0 / 86400;

class LogoManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both folders must exist before a test writes pictures, as opening an output stream does not
    // create them.
    fs::create_directories(Logos());
    fs::create_directories(Served());
    server_ = std::make_unique<peers::TDataServer>(peers::TDataServerOptions{.Folder = Served()});
    ASSERT_TRUE(server_->Start());
    test::LoadChannels(setup_, folder_, {"Eins", "Zwei", "Drei", "Vier"});
    manager_.ChannelSetup = &setup_;
    manager_.LogoFolder = Logos();
    manager_.Downloader = &queue_;
    // The queue starts paused, and its jobs would wait for good without this.
    queue_.SetPaused(false);
    // Counts only messages with both parameters 1, so a wrong parameter shows up as a missing
    // message.
    window_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg == WM_QV_LOGOSCHANGED && wParam == 1 && lParam == 1) ++messages_;
      return LRESULT{0};
    });
    manager_.RegisterWindow(window_);
  }
  void TearDown() override {
    DeallocateHWnd(window_);
    // The threads are told to stop and then waited for, so that none is left when the queue and
    // the server are destroyed.
    queue_.AbortAll();
    PumpUntil([] { return THTTPThread::LiveCount() == 0; });
  }
  std::string Logos() const { return folder_.Path() + "/TVLogos"; }
  std::string Served() const { return folder_.Path() + "/served"; }
  TChannel& Channel(int index) { return *setup_.GetChannel(index); }
  void SetLogo(int index, const std::string& url, TDateTime date) {
    Channel(index).ChannelText53 = url;
    Channel(index).ChannelDouble47 = date;
  }
  // The colour is given in the order blue, green, red, alpha; only red varies.
  static void WritePng(const std::string& path, std::uint8_t red) {
    const auto bytes = EncodePng(TPixelBuffer(8, 4, 32, TBGRA{0, 0, red, 255}));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Wait(std::function<bool()> done) { ASSERT_TRUE(PumpUntil(std::move(done))); }
  // Messages are processed after the tick so that messages_ is up to date when the call returns.
  void TickAt(TDateTime now) {
    now_ = now;
    manager_.Tick();
    ProcessMessages();
  }

  // Stands before clock_, whose function reads it. Time stands still until a test changes it, even
  // while Wait is pumping.
  TDateTime now_ = Day + 0.5;
  ScopedClockOverride clock_{{[this] { return DateTimeToUnixMilliseconds(now_); }, [] { return std::int64_t{0}; }}};
  TempFolder folder_;
  TChSetup setup_;
  TDownloader queue_;
  std::unique_ptr<peers::TDataServer> server_;
  TLogoManager manager_;
  HWND window_ = 0;
  int messages_ = 0;
};

// The four channels are the four cases: a current file, an outdated file, a bare name and a file
// not there yet.
TEST_F(LogoManagerTest, CurrentLogosLoadOutdatedOnesAreFetchedAgainAndBareNamesComeOnlyFromTheFolder) {
  const std::string base = server_->BaseUrl() + "logos/";
  fs::create_directories(Served() + "/logos");
  for (const char* name : {"new.png", "old.png", "missing.png"}) WritePng(Served() + "/logos/" + name, 200);
  SetLogo(0, base + "new.png", Day - 10);
  SetLogo(1, base + "old.png", Day - 10);
  SetLogo(2, "bare.png", Day - 10);
  SetLogo(3, base + "missing.png", Day - 10);
  WritePng(Logos() + "/new.png", 10);
  WritePng(Logos() + "/old.png", 10);
  ASSERT_TRUE(SetFileDateTime(Logos() + "/new.png", Day - 10));
  // One second older than the channel's date is enough to make the file outdated.
  ASSERT_TRUE(SetFileDateTime(Logos() + "/old.png", Day - 10 - Second));

  manager_.LoadCachedLogos();
  ASSERT_TRUE(Channel(0).Logo);
  // Red 10 is the folder's picture; the server's has 200.
  EXPECT_EQ(Channel(0).Logo->Pixels().At(0, 0).r, 10);
  EXPECT_FALSE(Channel(1).Logo);
  // An outdated file is removed even when nothing may be downloaded.
  EXPECT_FALSE(fs::exists(Logos() + "/old.png"));
  EXPECT_TRUE(queue_.Jobs.empty());

  manager_.CheckLogos(true);
  Wait([&] { return Channel(1).Logo && Channel(3).Logo; });
  EXPECT_EQ(Channel(1).Logo->Pixels().At(0, 0).r, 200);
  // The fetched file carries the channel's date, not the time of the download. The tolerance of
  // 1e-6 days is about 0.09 seconds.
  EXPECT_NEAR(FileDateTime(Logos() + "/old.png"), Day - 10, 1e-6);
  EXPECT_NEAR(FileDateTime(Logos() + "/missing.png"), Day - 10, 1e-6);
  EXPECT_FALSE(Channel(2).Logo);
  const auto requested = server_->RequestedPaths();
  EXPECT_EQ(requested.count("logos/new.png"), 0u);
  EXPECT_EQ(requested.count("bare.png"), 0u);
  // Just old.png and missing.png were asked for.
  EXPECT_EQ(requested.size(), 2u);

  // A bare name has no address to fetch from, but a file placed in the folder by other means is
  // loaded.
  WritePng(Logos() + "/bare.png", 30);
  manager_.LoadCachedLogos();
  ASSERT_TRUE(Channel(2).Logo);
}

TEST_F(LogoManagerTest, AChannelFileWithoutADateTakesAnyFileAsCurrent) {
  SetLogo(0, server_->BaseUrl() + "a.png", 0);
  WritePng(Logos() + "/a.png", 10);
  // A file date of 2 is very old, yet not below the channel's 0, so the file is current and no job
  // is queued.
  ASSERT_TRUE(SetFileDateTime(Logos() + "/a.png", 2));
  manager_.CheckLogos(true);
  EXPECT_TRUE(Channel(0).Logo);
  EXPECT_TRUE(queue_.Jobs.empty());
}

TEST_F(LogoManagerTest, SeveralLogosWithinThreeSecondsGiveOneMessage) {
  for (int i = 0; i < 3; ++i) {
    WritePng(Served() + "/l" + std::to_string(i) + ".png", 100);
    SetLogo(i, server_->BaseUrl() + "l" + std::to_string(i) + ".png", Day - 1);
  }
  manager_.CheckLogos(true);
  Wait([&] { return Channel(0).Logo && Channel(1).Logo && Channel(2).Logo; });
  // The clock has not moved during the downloads, so the message is due exactly three seconds from
  // now_.
  EXPECT_NEAR(manager_.RepaintAt, now_ + TLogoManager::RepaintDelay, 1e-9);
  // Two seconds in, the message is not due; the next tick, at four seconds, posts it and clears
  // RepaintAt, so the tick ten seconds later finds nothing to send.
  TickAt(now_ + 2 * Second);
  EXPECT_EQ(messages_, 0);
  TickAt(now_ + 2 * Second);
  EXPECT_EQ(messages_, 1);
  TickAt(now_ + 10 * Second);
  EXPECT_EQ(messages_, 1);
}

TEST_F(LogoManagerTest, ChecksWaitForTheStartAndComeOnceADay) {
  WritePng(Served() + "/a.png", 100);
  SetLogo(0, server_->BaseUrl() + "a.png", Day - 1);
  manager_.StartTime = now_;
  manager_.RequestCheckNow();
  // Four seconds after the start is below StartDelay; the next tick comes at six seconds and
  // checks.
  TickAt(now_ + 4 * Second);
  EXPECT_TRUE(queue_.Jobs.empty());
  TickAt(now_ + 2 * Second);
  EXPECT_EQ(queue_.Jobs.size(), 1u);
  Wait([&] { return queue_.Jobs.empty() || queue_.Jobs[0]->State == jsDone; });
  // With the file gone a check would have to fetch it again, so an unchanged request count proves
  // that no check ran.
  fs::remove(Logos() + "/a.png");
  manager_.RequestCheck();
  // RequestCheck leaves LastCheck alone, and half a day is less than CheckInterval.
  // RequestCheckNow below sets it to 0, which lets the very next tick check.
  TickAt(now_ + 0.5);
  EXPECT_LE(queue_.Jobs.size(), 1u);
  EXPECT_EQ(server_->RequestedPaths().at("a.png"), 1);
  manager_.RequestCheckNow();
  TickAt(now_ + Second);
  Wait([&] { return server_->RequestedPaths().at("a.png") == 2; });
}

// The address in capitals shows that an unmatched prefix leaves the whole text as the file name,
// with no folder part.
TEST(ChannelLogoTest, SplittingAnAddress) {
  struct Case {
    std::string url, base, name;
  } cases[] = {
      {"http://logos.example/tv/ard.png", "http://logos.example/tv/", "ard.png"},
      {"www.logos.example/zdf.gif", "www.logos.example/", "zdf.gif"},
      {"HTTP://logos.example/x.png", "", "HTTP://logos.example/x.png"},
      {"ard.png", "", "ard.png"},
  };
  for (const Case& c : cases) {
    const TLogoAddress address = SplitLogoURL(c.url);
    EXPECT_EQ(address.BaseURL, c.base) << c.url;
    EXPECT_EQ(address.FileName, c.name) << c.url;
  }
  TChannel channel;
  channel.ChannelText53 = "http://logos.example/..";
  EXPECT_EQ(ChannelLogoFileName(channel), "");
}

}  // namespace
}  // namespace qv
