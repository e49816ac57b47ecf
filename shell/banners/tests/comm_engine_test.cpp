/*
 * Drives a TCommEngine against a temporary folder, a download queue, a clock that stands still
 * until a test moves now_ and, where pictures must really arrive, a local data server. A test puts
 * lines into Sources or NewSources through Section, lets the engine parse, load, apply or show
 * them, and looks at its fields, the files in the folder, the queue's jobs or the drawn pixels.
 * Tests that download release the queue with SetPaused(false) and pump messages until the result
 * shows.
 */
#include "shell/banners/comm_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <set>

#include "download/queue/downloader.h"
#include "foundation/graphics/image_encoders.h"
#include "foundation/time/file_date.h"
#include "foundation/time/format_date_time.h"
#include "peers/dataserver/data_server.h"
#include "platform/core/clock.h"
#include "platform/core/whole_file.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr TDateTime Day = 46000;

class CommEngineTest : public ::testing::Test {
protected:
  // Clears what an earlier run with the same process number may have left, then makes temp for the
  // engine's cache and served for the data server. The engine comes last, as NewEngine needs
  // folder_.
  void SetUp() override {
    TestApplication();
    folder_ = fs::temp_directory_path() / ("qv-banners-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "temp");
    fs::create_directories(folder_ / "served" / "banner");
    engine_ = NewEngine();
  }
  // The order matters: the engine was given the queue's pointer and goes first, then the queue,
  // then the wait for the last HTTP thread, and only then the server those threads may be talking
  // to. The folder goes last, because the engine still cleans up its temp folder when it is
  // destroyed.
  void TearDown() override {
    engine_.reset();
    queue_.reset();
    PumpMessagesUntil([] { return THTTPThread::LiveCount() == 0; });
    server_.reset();
    fs::remove_all(folder_);
  }
  std::unique_ptr<TCommEngine> NewEngine() {
    auto engine = std::make_unique<TCommEngine>();
    engine->TempFolder = (folder_ / "temp").string();
    engine->Downloader = queue_.get();
    return engine;
  }
  void SetNow(TDateTime now) { now_ = now; }
  static std::string DateLine(TDateTime date) { return "date=" + FormatDateTime("d.m.yyyy", date); }
  // The section began half a day before the starting now_ and is valid for 30 days, so a test can
  // move the clock by a day without losing the entries.
  std::vector<std::string> Section(std::vector<std::string> entries) const {
    std::vector<std::string> lines = {DateLine(Day), "valid=30", "modifier=0"};
    lines.insert(lines.end(), entries.begin(), entries.end());
    return lines;
  }
  // Colours are given as blue, green, red, alpha: {0, 0, 200, 255} is a red that SamplePixel
  // reports as TColor 0x0000C8, with red in the lowest byte.
  static void WritePng(const fs::path& path, int width, int height, TBGRA colour) {
    const auto bytes = EncodePng(TPixelBuffer(width, height, 32, colour));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Temp(const std::string& name) const { return (folder_ / "temp" / name).string(); }

  TDateTime now_ = Day + 0.5;
  // The clock reads now_ anew on each call, so changing now_ is enough to move time.
  ScopedClockOverride clock_{{[this] { return DateTimeToUnixMilliseconds(now_); }, [] { return std::int64_t{0}; }}};
  fs::path folder_;
  std::unique_ptr<TDownloader> queue_ = std::make_unique<TDownloader>();
  std::unique_ptr<peers::TDataServer> server_;
  std::unique_ptr<TCommEngine> engine_;
};

// Setting the same seed again must draw the same root again. The seeds 0 to 39 are fixed, so
// reaching all three roots is not left to chance from run to run.
TEST_F(CommEngineTest, ASeededRandomRootIsOneOfTheListAndAllAreUsed) {
  engine_->Sources = Section({"rooturl=http://a.example/;http://b.example/;http://c.example/", "bannerplace.banner1.file=top.png"});
  engine_->ParseSources();
  std::set<std::string> chosen;
  for (unsigned seed = 0; seed < 40; ++seed) {
    engine_->Random.seed(seed);
    const std::string first = engine_->GetSourceBase("top.png");
    engine_->Random.seed(seed);
    EXPECT_EQ(engine_->GetSourceBase("top.png"), first);
    chosen.insert(first);
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"http://a.example/", "http://b.example/", "http://c.example/"}));
}

TEST_F(CommEngineTest, AFullAddressComesFromItsOwnFolderAndIsCachedUnderItsNameAlone) {
  EXPECT_EQ(engine_->GetSourceBase("http://host.example/ads/summer/top.gif"), "http://host.example/ads/summer/");
  EXPECT_EQ(engine_->GetSourceUrl("www.host.example/page.htm"), "www.host.example/page.htm");
  EXPECT_EQ(engine_->GetSourceBase("relative.png"), "");
  EXPECT_EQ(engine_->CachePath("http://host.example/ads/top.gif"), Temp("top.gif"));
  EXPECT_EQ(engine_->CachePath("../../etc/passwd.png"), Temp("passwd.png"));
  EXPECT_EQ(engine_->CachePath("sub\\dir\\x.png"), Temp("x.png"));
}

TEST_F(CommEngineTest, TheSourceListIsKeptEncipheredAndReadBack) {
  engine_->Sources = Section({"bannerplace.banner1.file=Grüße.png"});
  engine_->SaveSources();
  const std::string stored = ReadWholeFileText(Temp("cmzSources.dat"));
  // An empty file would pass this check too; the second engine reading the same lines back shows
  // that the list is there. The umlauts take bytes beyond ASCII through the cipher.
  EXPECT_EQ(stored.find_first_not_of("abcdefghijklmnop"), std::string::npos);
  auto again = NewEngine();
  again->LoadSources();
  EXPECT_EQ(again->Sources, engine_->Sources);
  EXPECT_EQ(again->Banner1File, "Grüße.png");
}

// First there is no file, then an empty one. Both times Sources keeps its lines, and Banner1File
// is set from them though the test never calls ParseSources.
TEST_F(CommEngineTest, ADamagedOrMissingListLeavesTheLinesThere) {
  engine_->Sources = Section({"bannerplace.banner1.file=a.png"});
  engine_->LoadSources();
  EXPECT_EQ(engine_->Banner1File, "a.png");
  std::ofstream(Temp("cmzSources.dat")) << "";
  engine_->LoadSources();
  EXPECT_EQ(engine_->Banner1File, "a.png");
}

// A changed colour is taken over without raising PlaceChanged, while a file that was not there
// before raises the flag of its own place.
TEST_F(CommEngineTest, OnlyNewContentSetsTheChangeFlags) {
  engine_->Sources = Section({"bannerplace.color=clRed", "bannerplace.banner1.file=a.png", "fullsize.comz.file=full.htm"});
  engine_->ParseSources();
  engine_->NewSources = Section({"bannerplace.color=clBlue", "bannerplace.banner1.file=a.png", "fullsize.comz.file=full.htm"});
  engine_->ApplyNewSources();
  EXPECT_EQ(engine_->PlaceColor, clBlue);
  EXPECT_FALSE(engine_->PlaceChanged);
  EXPECT_FALSE(engine_->FullsizeChanged);
  EXPECT_FALSE(engine_->NewsChanged);
  EXPECT_TRUE(fs::exists(Temp("cmzSources.dat")));

  engine_->NewSources = Section({"bannerplace.banner2.file=b.png", "fullsize.news.file=news.htm"});
  engine_->ApplyNewSources();
  EXPECT_TRUE(engine_->PlaceChanged);
  EXPECT_FALSE(engine_->FullsizeChanged);  // gone is not new
  EXPECT_TRUE(engine_->NewsChanged);
  engine_->NewSources = Section({});
  engine_->ApplyNewSources();
  EXPECT_TRUE(engine_->PlaceChanged);  // never cleared
}

TEST_F(CommEngineTest, TheCleanUpKeepsThirtyDaysAndTheSourceList) {
  const TDateTime now = now_;
  const TDateTime second = 1.0 / 86400;
  for (const char* name : {"young.png", "old.png", "cmzsources.DAT"}) std::ofstream(Temp(name)) << "x";
  fs::create_directories(Temp("folder"));
  // Two seconds on either side of the limit: this file is 30 days less 2 seconds old, the next one
  // 30 days and 2 seconds.
  ASSERT_TRUE(SetFileDateTime(Temp("young.png"), now - 30 + 2 * second));
  ASSERT_TRUE(SetFileDateTime(Temp("old.png"), now - 30 - 2 * second));
  ASSERT_TRUE(SetFileDateTime(Temp("cmzsources.DAT"), now - 300));
  ASSERT_TRUE(SetFileDateTime(Temp("folder"), now - 300));
  // The clean-up runs when the engine is destroyed. It spares the source list whatever the case of
  // its name, and the folder too, though both are 300 days old.
  engine_.reset();
  EXPECT_TRUE(fs::exists(Temp("young.png")));
  EXPECT_FALSE(fs::exists(Temp("old.png")));
  EXPECT_TRUE(fs::exists(Temp("cmzsources.DAT")));
  EXPECT_TRUE(fs::exists(Temp("folder")));
}

// Minutes are added as 1/1440 of a day. After ShowAll the calls at 1 and 1.9 minutes queue
// nothing, and the one at 2.1 minutes queues the second job. No server runs, as only the jobs are
// counted.
TEST_F(CommEngineTest, AWebBannerReloadsAtMostEveryTwoMinutes) {
  THtmlView browser;
  engine_->SetPlaceBrowser(&browser);
  engine_->Sources = Section({"rooturl=http://127.0.0.1:1/", "bannerplace.comz.file=place.htm"});
  engine_->ShowAll();
  ASSERT_EQ(queue_->Jobs.size(), 1u);
  EXPECT_EQ(engine_->WebUrl, "http://127.0.0.1:1/place.htm");
  now_ += 1.0 / 1440;
  engine_->RefreshWebBanner();
  now_ += 0.9 / 1440;
  engine_->RefreshWebBanner();
  EXPECT_EQ(queue_->Jobs.size(), 1u);
  now_ += 0.2 / 1440;
  engine_->RefreshWebBanner();
  EXPECT_EQ(queue_->Jobs.size(), 2u);
  engine_->SetPlaceEnabled(false);
  // A day is well past the two minutes, so only the disabled place can hold the reload back.
  now_ += 1;
  engine_->RefreshWebBanner();
  EXPECT_EQ(queue_->Jobs.size(), 2u);
  // The view lives on the stack and ends before TearDown drops the engine, so the engine has to
  // let go of it here.
  engine_->SetPlaceBrowser(nullptr);
}

TEST_F(CommEngineTest, NothingConfiguredShowsTheDefaultPicture) {
  QWidget panel;
  auto* banner = new QLabel(&panel);
  engine_->SetBanner1Image(banner);
  engine_->PlacePanel = &panel;
  engine_->DefaultColor = clYellow;
  TPixelBuffer pixels(40, 10, 32, TBGRA{0, 0, 255, 255});
  ASSERT_TRUE(engine_->DefaultPicture->LoadFromData(TPictureKind::Png, EncodePng(pixels)));
  // Starts as true, so that the false below can only come from the callback.
  bool hasLink = true;
  engine_->OnBannerChanged = [&](TCommEngine*, bool link) { hasLink = link; };
  engine_->ShowAll();
  EXPECT_EQ(engine_->BannerKind, TCommEngine::bkPictures);
  EXPECT_EQ(banner->size(), QSize(40, 10));
  EXPECT_FALSE(hasLink);
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_TRUE(queue_->Jobs.empty());
}

TEST_F(CommEngineTest, BannersAreFetchedFromTheServerShownAndOpenOnlyWebAddresses) {
  server_ = std::make_unique<peers::TDataServer>(peers::TDataServerOptions{.Folder = (folder_ / "served").string()});
  ASSERT_TRUE(server_->Start());
  WritePng(folder_ / "served" / "banner" / "top.png", 120, 30, TBGRA{0, 0, 200, 255});
  WritePng(folder_ / "served" / "banner" / "side.png", 50, 30, TBGRA{200, 0, 0, 255});
  QWidget panel;
  panel.resize(400, 60);
  auto* banner1 = new QLabel(&panel);
  auto* banner2 = new QLabel(&panel);
  engine_->PlacePanel = &panel;
  engine_->SetBanner1Image(banner1);
  engine_->SetBanner2Image(banner2);
  bool hasLink = false;
  engine_->OnBannerChanged = [&](TCommEngine*, bool link) { hasLink = link; };
  engine_->Sources = Section({"rooturl=" + server_->BaseUrl() + "banner/", "bannerplace.color=clGreen",
                              "bannerplace.banner1.file=top.png", "bannerplace.banner1.url=www.example.org/offer",
                              "bannerplace.banner2.file=" + server_->BaseUrl() + "banner/side.png",
                              "bannerplace.banner2.url=file:///etc/passwd"});
  queue_->SetPaused(false);
  engine_->ShowAll();
  EXPECT_EQ(queue_->Jobs.size(), 2u);
  engine_->ShowAll();
  EXPECT_EQ(queue_->Jobs.size(), 2u) << "a file on its way is not asked for twice";
  // Banner 2 stands right after banner 1, so its x becomes 120 only once the 120 pixel wide
  // picture has arrived and been laid out.
  ASSERT_TRUE(PumpMessagesUntil([&] { return !banner2->isHidden() && banner1->width() == 120 && banner2->x() == 120; }));
  EXPECT_EQ(engine_->BannerKind, TCommEngine::bkPictures);
  EXPECT_TRUE(hasLink);
  EXPECT_EQ(banner2->geometry(), QRect(120, 0, 50, 30));
  // The cached file carries the section's date, not the time of its download; 1e-6 of a day is
  // about 0.09 seconds.
  EXPECT_NEAR(FileDateTime(Temp("top.png")), Day, 1e-6);
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0, 128, 0));
  panel.show();
  const QImage picture = RenderWidget(panel);
  SaveSnapshot(picture, "banners_strip");
  // x = 10 lies in banner 1 (0 to 119), 130 in banner 2 (120 to 169) and 300 on the bare panel.
  EXPECT_EQ(SamplePixel(picture, 10, 10), TColor(0x0000C8));
  EXPECT_EQ(SamplePixel(picture, 130, 10), TColor(0xC80000));
  EXPECT_EQ(SamplePixel(picture, 300, 10), TColor(0x008000));

  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  engine_->OpenBannerLink();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(banner2, &press);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"http://www.example.org/offer"}));
}

// Without a banner 1 the strip shows the default picture alone, even with banner 2 at hand.
TEST_F(CommEngineTest, BannerTwoNeverShowsWithoutABannerOne) {
  // Put straight into the cache, so that banner 2 needs no download to be shown.
  WritePng(folder_ / "temp" / "side.png", 50, 30, TBGRA{200, 0, 0, 255});
  QWidget panel;
  panel.resize(200, 40);
  auto* banner1 = new QLabel(&panel);
  auto* banner2 = new QLabel(&panel);
  engine_->PlacePanel = &panel;
  engine_->DefaultColor = clYellow;
  engine_->SetBanner1Image(banner1);
  engine_->SetBanner2Image(banner2);
  ASSERT_TRUE(engine_->DefaultPicture->LoadFromData(TPictureKind::Png, EncodePng(TPixelBuffer(40, 30, 32, TBGRA{0, 200, 0, 255}))));
  engine_->Sources = Section({"rooturl=http://127.0.0.1:1/", "bannerplace.banner2.file=side.png"});
  engine_->ShowAll();
  panel.show();
  const QImage picture = RenderWidget(panel);
  SaveSnapshot(picture, "banners_second_alone");
  EXPECT_EQ(SamplePixel(picture, 20, 15), TColor(0x00C800));
  // Banner 2 would cover x = 40 to 89, right of the 40 pixel wide default picture; the panel's
  // colour there shows that it is absent.
  EXPECT_EQ(SamplePixel(picture, 60, 15), clYellow);
  EXPECT_TRUE(queue_->Jobs.empty());
}

// The place's page shows its picture from the page's own folder; a picture or a link that names
// a local file or a script stays closed, the page's own link opens at the page's address.
TEST_F(CommEngineTest, AWebBannerShowsItsPicturesAndOpensOnlyItsWebLinks) {
  server_ = std::make_unique<peers::TDataServer>(peers::TDataServerOptions{.Folder = (folder_ / "served").string()});
  ASSERT_TRUE(server_->Start());
  WritePng(folder_ / "served" / "banner" / "offer.png", 60, 30, TBGRA{0, 0, 200, 255});
  // Blue, where the fetched picture is red, so the pixel count below can tell the two apart.
  WritePng(folder_ / "local.png", 60, 30, TBGRA{200, 0, 0, 255});
  const std::string local = "file://" + (folder_ / "local.png").string();
  std::ofstream(folder_ / "served" / "banner" / "place.htm")
      << "<html><body style='margin:0'><p><img src='offer.png'><img src='" << local << "'><img src='"
      << (folder_ / "local.png").string() << "'><img src='javascript:alert(1)'></p>"
      << "<p><a href='deal.htm'>Zum Angebot</a></p><p><a href='" << local << "'>Datei</a></p>"
      << "<p><a href='javascript:alert(1)'>Skript</a></p></body></html>";
  QWidget strip;
  strip.resize(400, 120);
  auto* view = new THtmlView(&strip);
  view->setGeometry(strip.rect());
  engine_->SetPlaceBrowser(view);
  engine_->Sources = Section({"rooturl=" + server_->BaseUrl() + "banner/", "bannerplace.comz.file=place.htm"});
  queue_->SetPaused(false);
  strip.show();
  engine_->ShowAll();
  const int margin = static_cast<int>(view->document()->documentMargin());
  // The first picture is 60 x 30 and begins at the document margin, so this point is its middle.
  const auto shown = [&] { return SamplePixel(RenderWidget(strip), margin + 30, margin + 15) == TColor(0x0000C8); };
  ASSERT_TRUE(PumpMessagesUntil(shown)) << "the page's picture never shows";
  EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(engine_->BannerKind, TCommEngine::bkWebPage);
  const QImage picture = RenderWidget(strip);
  SaveSnapshot(picture, "banners_web_page");
  int localPixels = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) localPixels += SamplePixel(picture, x, y) == TColor(0xC80000);
  EXPECT_EQ(localPixels, 0) << "a picture from the disk is shown";

  // Each link, clicked where it stands.
  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  std::vector<std::string> clicked;
  // Goes down a column 5 pixels into the text in steps of 2. A link is met on several rows, so an
  // anchor equal to the last one clicked is passed over and each link gets one click.
  for (int y = 0; y < view->viewport()->height(); y += 2) {
    const QString anchor = view->anchorAt(QPoint(margin + 5, y));
    if (anchor.isEmpty() || (!clicked.empty() && clicked.back() == anchor.toStdString())) continue;
    clicked.push_back(anchor.toStdString());
    UserClick(*view->viewport(), QPoint(margin + 5, y));
  }
  // All three links were clicked, so the single opened address means that the other two were
  // refused, not missed. The anchor is deal.htm as the page writes it; the opened address has the
  // page's folder before it.
  EXPECT_EQ(clicked, (std::vector<std::string>{"deal.htm", local, "javascript:alert(1)"}));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{server_->BaseUrl() + "banner/deal.htm"}));
  engine_->SetPlaceBrowser(nullptr);
}

}  // namespace
}  // namespace qv
