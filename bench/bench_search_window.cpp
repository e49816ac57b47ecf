// A search through the window road: the main window's search button, the search window's start,
// the refresh that requests the data of every grouped channel, the data base's filter and the
// search view drawn with the results; on the week of 100 channels with few matches, and on a
// week of 999 channels with few and with very many. The CPU column is the main thread's time,
// which is to stay within a frame; the day files load on the cache's threads. Beside it, the
// data base's own filter of the same broadcasts with the same expression.
#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/main_window_week.h"
#include "shell/search/search_range.h"
#include "shell/search/search_window.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::bench {
namespace {

constexpr char Expression[] = "Tatort UND Kommissar ODER Schlagerfest";
// About 160 000 matches in the week of 999 channels.
constexpr char ManyMatches[] = "Kommissar ODER Familie ODER Zeit";

bool ResultsShown(TfrmMain& window) {
  return window.ViewIndex() == vwSearch && TMainWindowWeek::Shown(window);
}

// Arguments: the channels of the week, and 1 for the expression of very many matches.
void BM_SearchWindowRoad(benchmark::State& state) {
  TestApplication();
  TMainWindowWeek week(WeekOf(static_cast<int>(state.range(0))));
  const char* expression = state.range(1) ? ManyMatches : Expression;
  const std::unique_ptr<TfrmMain> opened = week.OpenWindow(state);
  if (!opened) return;
  TfrmMain& window = *opened;
  QImage picture(window.Browser->size(), QImage::Format_RGB32);
  int matches = 0;
  for (auto _ : state) {
    window.btnSearch->click();
    SearchWindow->ediSearch->setEditText(expression);
    SearchWindow->boxTime->setCurrentIndex(srAllData);
    SearchWindow->btnSearchDescr->SetDown(true);
    SearchWindow->btnGoStop->click();
    if (!PumpMessagesUntil([&] { return ResultsShown(window); }, 60)) {
      state.SkipWithError("no results shown");
      return;
    }
    window.Browser->render(&picture);
    benchmark::DoNotOptimize(picture.constBits());
    matches = window.MainTVD().GetCount();
    state.PauseTiming();
    window.btnBack->click();
    PumpMessagesUntil([&] { return window.ViewIndex() != vwSearch && TMainWindowWeek::Shown(window); }, 60);
    state.ResumeTiming();
  }
  state.counters["matches"] = matches;
}
BENCHMARK(BM_SearchWindowRoad)
    ->Unit(benchmark::kMillisecond)
    ->Args({WeekChannels, 0})
    ->Args({999, 0})
    ->Args({999, 1})
    ->Iterations(30);

// The reference: the filter alone over the broadcasts the search requests, every grouped
// channel on every day with data.
void BM_SearchDataBaseOnly(benchmark::State& state) {
  TestApplication();
  TMainWindowWeek week(Week());
  const std::unique_ptr<TfrmMain> opened = week.OpenWindow(state);
  if (!opened) return;
  TfrmMain& window = *opened;
  TVD& data = window.MainTVD();
  data.RequestData(&week.channels.GetGroupedChannels(), week.files.GetFirstDataDate(), week.files.GetLastDataDate() + 1);
  if (!PumpMessagesUntil([&] { return TMainWindowWeek::Shown(window); }, 60)) {
    state.SkipWithError("the week did not load");
    return;
  }
  const std::vector<TTVDat*> all = data.Records;
  int matches = 0;
  for (auto _ : state) {
    data.Records = all;
    TSearchMatrix& matrix = *data.GetSearchMatrix();
    matrix.SearchText = Expression;
    matrix.InDescriptions = true;
    data.ApplySearchMatrix();
    matches = matrix.Matches;
  }
  data.Records = all;
  data.FreeSearchMatrix();
  state.counters["broadcasts"] = static_cast<double>(all.size());
  state.counters["matches"] = matches;
}
BENCHMARK(BM_SearchDataBaseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
