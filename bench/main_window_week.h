#pragma once
// The main window's services on the benchmarks' week: its 100 channels in one group, the
// day-file cache on its files, the inventory of its days, the built-in colour set and a clock at
// 20:30 of the week's fourth day.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/week_listings.h"
#include "download/inventory/file_control.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/marks/remarks.h"
#include "shell/mainwin/frm_main.h"
#include "ui/calendar/scroll_calendar.h"

namespace qv::bench {

struct TMainWindowWeek {
  explicit TMainWindowWeek(const TWeek& week) {
    for (const auto& entry : std::filesystem::directory_iterator(week.folder.Path() + "/TVConfig"))
      channels.ChannelFiles.push_back(entry.path().string());
    channels.LoadChannelFiles();
    TIntObjList* all = channels.AddGroup("Alle");
    for (int i = 0; i < channels.GetChannelCount(); ++i) all->AddObject(channels.GetChannel(i)->ID, channels.GetChannel(i));
    cache = std::make_unique<TVDSocket>();
    cache->SetChannelMap(channels.GetChannels());
    cache->SetDataFolder(week.DataFolder());
    cache->Activate();
    files.DataFolder = week.DataFolder();
    files.ScanVdFiles();
    files.ScanNgFiles();
    user.LeftPanelVisible = true;
    dataSet.LoadColorSets({BuiltInColorSetLine});
    dataSet.SelectColorSet(7);
  }
  ~TMainWindowWeek() { TVDSocket::Destroy(cache); }

  TMainServices Services() {
    TMainServices services;
    services.Settings = &user;
    services.Channels = &channels;
    services.Cache = cache.get();
    services.Remarks = &remarks;
    services.Genres = &genres;
    services.DataSet = &dataSet;
    services.Files = &files;
    return services;
  }

  // The window at 1200 x 800 in the week style with the week loaded; none, and the benchmark
  // skipped, when the week did not load.
  std::unique_ptr<TfrmMain> OpenWindow(benchmark::State& state) {
    auto window = std::make_unique<TfrmMain>(Services());
    window->SetBounds(0, 0, 1200, 800);
    window->show();
    window->ScrollCalendar->SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
    window->SetView(vwReapply);
    ProcessMessages();
    window->WMRefreshMain();
    if (!PumpMessagesUntil([&] { return Shown(*window); }, 60)) {
      state.SkipWithError("the week did not load");
      return nullptr;
    }
    // A moment with the week on screen, as a user's window has before data changes: what its
    // paint left for the event loop runs.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(SettleMs);
    PumpMessagesUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    return window;
  }
  // Shorter than the rest after which a grid renders tiles ahead of its view.
  static constexpr int SettleMs = 100;
  static bool Shown(TfrmMain& window) {
    return window.MainTVD().GetCount() > 0 && window.MainTVD().PendingFiles.empty() && !window.Browser->UpdateLock();
  }

  ScopedClockOverride clock{{[] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(WeekFirstDay + 3 + 20.5 / 24)); },
                             [] { return std::int64_t{1000000}; }}};
  TChSetup channels;
  std::unique_ptr<TVDSocket> cache;
  TFileControl files;
  TUser user;
  TRemarks remarks;
  TGenres genres;
  TTVBrowserDataSet dataSet;
};

}  // namespace qv::bench
