// The main window's refresh road for a week of 100 channels in the week style: the data base
// reports its change (WM_QV_TVDCHANGED to the window and its grids), the window re-applies its
// view and lets its grids out of their update, and the main grid rebuilds and repaints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <filesystem>

#include "bench/week_listings.h"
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
namespace {

void BM_MainRefreshWeek(benchmark::State& state) {
  TestApplication();
  const TWeek& week = Week();
  ScopedClockOverride clock{{[] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(WeekFirstDay + 3 + 20.5 / 24)); },
                             [] { return std::int64_t{1000000}; }}};
  TChSetup channels;
  for (const auto& entry : std::filesystem::directory_iterator(week.folder.Path() + "/TVConfig"))
    channels.ChannelFiles.push_back(entry.path().string());
  channels.LoadChannelFiles();
  TIntObjList* all = channels.AddGroup("Alle");
  for (int i = 0; i < channels.GetChannelCount(); ++i) all->AddObject(channels.GetChannel(i)->ID, channels.GetChannel(i));
  auto cache = std::make_unique<TVDSocket>();
  cache->SetChannelMap(channels.GetChannels());
  cache->SetDataFolder(week.DataFolder());
  cache->Activate();
  TUser user;
  user.LeftPanelVisible = true;
  TRemarks remarks;
  TGenres genres;
  TTVBrowserDataSet dataSet;
  dataSet.LoadColorSets({BuiltInColorSetLine});
  dataSet.SelectColorSet(7);
  TMainServices services;
  services.Settings = &user;
  services.Channels = &channels;
  services.Cache = cache.get();
  services.Remarks = &remarks;
  services.Genres = &genres;
  services.DataSet = &dataSet;
  {
    TfrmMain window(services);
    window.SetBounds(0, 0, 1200, 800);
    window.show();
    window.ScrollCalendar->SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
    window.SetView(vwReapply);
    ProcessMessages();
    window.WMRefreshMain();
    const auto shown = [&] {
      return window.MainTVD().GetCount() > 0 && window.MainTVD().PendingFiles.empty() && !window.Browser->UpdateLock();
    };
    if (!PumpMessagesUntil(shown, 60)) {
      state.SkipWithError("the week did not load");
      return;
    }
    QImage picture(window.Browser->size(), QImage::Format_RGB32);
    for (auto _ : state) {
      window.Browser->BeginUpdate();
      window.BrowserSplitt->BeginUpdate();
      window.MainTVD().Changed();
      ProcessMessages();
      window.Browser->render(&picture);
      benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["broadcasts"] = window.MainTVD().GetCount();
  }
  TVDSocket::Destroy(cache);
}
BENCHMARK(BM_MainRefreshWeek)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace qv::bench
