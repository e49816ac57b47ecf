/*
 * SetUp fills the services in order: channel files, groups, cache, settings, skin, language and
 * the start window. Services() then packs pointers to these members into one struct, which a test
 * may alter before MakeWindow builds the window from it and pumps messages until the grid holds
 * data. What the window sends out lands in posted_, broadcasts_ and questions_, where the tests
 * read it. TearDown frees the window first, because it works on the fixture's members through
 * those pointers.
 */
#pragma once
// The main window on demo data: a week of made-up listings for twelve channels in the day-file
// cache, a group of all of them and one of five, the shipped skin and language file, a clock
// fixed at 20:30 of the first day, a start window that records what it is sent, and a
// recording broadcast and question dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "foundation/time/time_zone.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/marks/remarks.h"
#include "shell/mainwin/frm_main.h"
#include "foundation/time/format_date_time.h"
#include "shell/banners/comm_engine.h"
#include "tools/listings/stored_listings.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"
#include "ui/window/window_services.h"

namespace qv::test {

constexpr int DemoFirstDay = 46371;
constexpr int DemoChannels = 12;
// TDateTime counts in days, so 20.5 * Hour is about 0.854 of a day, which is 20:30.
constexpr TDateTime Hour = 1.0 / 24;

struct TPosted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

struct TBroadcast {
  std::string Name;
  WPARAM WParam;
  LPARAM LParam;
};

inline bool PumpUntil(const std::function<bool()>& done) { return PumpMessagesUntil(done); }

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    // clockLocal_ is static and outlives a test, so a time left behind by SetClock is put back
    // here.
    clockLocal_ = DemoFirstDay + 20.5 * Hour;
    listings::TListingsOptions options;
    options.Channels = DemoChannels;
    options.FirstDay = DemoFirstDay;
    listings_ = listings::CopyStoredListings(folder_.path().toStdString(), options);
    channels_.ChannelFiles = {listings_.ChannelFile};
    ASSERT_TRUE(channels_.LoadChannelFiles());
    TIntObjList* all = channels_.AddGroup("Alle Sender");
    TIntObjList* five = channels_.AddGroup("Fünf Sender");
    for (int i = 0; i < channels_.GetChannelCount(); ++i) {
      TChannel* channel = channels_.GetChannel(i);
      all->AddObject(channel->ID, channel);
      // Indexes 0 to 4 enter both groups; of twelve channels the other seven are in the first
      // group alone.
      if (i < 5) five->AddObject(channel->ID, channel);
    }
    cache_ = std::make_unique<TVDSocket>();
    cache_->SetChannelMap(channels_.GetChannels());
    cache_->SetDataFolder(folder_.path().toStdString() + "/TVData");
    cache_->Activate();

    user_.LeftPanelVisible = true;
    user_.ShowClock = true;
    user_.KeyboardNavigation = true;
    dataSet_.LoadColorSets({BuiltInColorSetLine});
    dataSet_.SelectColorSet(7);
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
    // The handler writes through this, so the handle has to be freed while the fixture still
    // exists.
    startWindow_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) {
      posted_.push_back({msg, w, l});
      return LRESULT{0};
    });
  }

  void TearDown() override {
    window_.reset();
    DeallocateHWnd(startWindow_);
    TVDSocket::Destroy(cache_);
    // WindowServices() is shared beyond the fixture; emptying it keeps a help file set by one test
    // out of the next.
    WindowServices() = {};
  }

  TMainServices Services() {
    TMainServices s;
    s.Settings = &user_;
    s.Channels = &channels_;
    s.Cache = cache_.get();
    s.Remarks = &remarks_;
    s.Genres = &genres_;
    s.DataSet = &dataSet_;
    s.Language = &language_;
    s.Skin = &skin_;
    s.Banners = &banners_;
    s.StartWindow = startWindow_;
    s.Broadcast = [this](const std::string& name, WPARAM w, LPARAM l) { broadcasts_.push_back({name, w, l}); };
    // No dialog opens: the text is kept and answer_ comes back at once, so a question cannot stall
    // a test.
    s.Ask = [this](const std::string&, const std::string& text, std::uint8_t, TMsgDlgButtons) {
      questions_.push_back(text);
      return answer_;
    };
    return s;
  }

  // The window shown at 1200 x 800 with the first data in its grid.
  TfrmMain& MakeWindow(TMainServices services) {
    // The new window is built before the assignment frees an old one; a test that wants no overlap
    // resets window_ first.
    window_ = std::make_unique<TfrmMain>(std::move(services));
    window_->SetBounds(0, 0, 1200, 800);
    window_->show();
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(PumpUntil([&] { return DataShown(); }));
    return *window_;
  }
  TfrmMain& MakeWindow() { return MakeWindow(Services()); }

  bool DataShown() const {
    // Records alone are not enough: with the grid locked or day files pending, a test would look
    // at a half-filled grid.
    return window_ && window_->MainTVD().GetCount() > 0 && !window_->Browser->UpdateLock() &&
           window_->MainTVD().PendingFiles.empty();
  }

  // Whatever is queued runs, then whatever the data base loads arrives.
  void Settle() {
    // Handling a message can queue a Qt event and the other way round, hence more than one round.
    for (int i = 0; i < 3; ++i) {
      ProcessMessages();
      QApplication::processEvents();
    }
    PumpUntil([&] { return window_->MainTVD().PendingFiles.empty() && !window_->Browser->UpdateLock(); });
  }

  int PostedCount(UINT msg, WPARAM w) const {
    int count = 0;
    // The comparison adds 1 or 0; LParam is not looked at.
    for (const TPosted& p : posted_) count += p.Msg == msg && p.WParam == w;
    return count;
  }

  static TDateTime LocalToUtc(TDateTime local) { return ConvertLocalToUtc(local); }
  static void SetClock(TDateTime local) { clockLocal_ = local; }

  inline static TDateTime clockLocal_ = DemoFirstDay + 20.5 * Hour;
  // The first function reads clockLocal_ at each call, so SetClock also works on a window already
  // open; the second stays at one value.
  ScopedClockOverride clock_{{[] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(clockLocal_)); },
                              [] { return std::int64_t{1000000}; }}};
  QTemporaryDir folder_;
  listings::TListingsResult listings_;
  TChSetup channels_;
  std::unique_ptr<TVDSocket> cache_;
  TUser user_;
  TRemarks remarks_;
  TGenres genres_;
  TTVBrowserDataSet dataSet_;
  TSkinNew skin_;
  TLanguage language_;
  TCommEngine banners_;
  HWND startWindow_ = 0;
  std::vector<TPosted> posted_;
  std::vector<TBroadcast> broadcasts_;
  std::vector<std::string> questions_;
  int answer_ = 1;
  // Declared last and so destroyed before the other members here. Members of a derived test go
  // earlier still, which is why TearDown has to reset it.
  std::unique_ptr<TfrmMain> window_;
};

}  // namespace qv::test
