// A three-term search over the week of 100 channels through the window road: the main window's
// search button, the search window's start, the refresh that requests the data of every grouped
// channel, the data base's filter and the search view drawn with the results. Beside it, the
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

bool ResultsShown(TfrmMain& window) {
  return window.ViewIndex() == vwSearch && TMainWindowWeek::Shown(window);
}

void BM_SearchWindowRoad(benchmark::State& state) {
  TestApplication();
  TMainWindowWeek week(Week());
  const std::unique_ptr<TfrmMain> opened = week.OpenWindow(state);
  if (!opened) return;
  TfrmMain& window = *opened;
  QImage picture(window.Browser->size(), QImage::Format_RGB32);
  int matches = 0;
  for (auto _ : state) {
    window.btnSearch->click();
    SearchWindow->ediSearch->setEditText(Expression);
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
BENCHMARK(BM_SearchWindowRoad)->Unit(benchmark::kMillisecond)->Iterations(30);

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
