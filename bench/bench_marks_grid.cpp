// The marks list window's recordings grid brought in step with a store of many planned
// recordings, as a recordings message makes it: every row's key looked up in the store, rows
// rewritten in place, vanished ones removed and new ones appended. Steady: nothing changed;
// churn: 1 % of the recordings replaced before each refresh. Run at 1000, 3000 and 9000
// recordings the figures show how the refresh grows with the grid. With every row selected the
// vanished rows leave one run at a time, as they all used to: the reference for the churn.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/remarks.h"
#include "recording/markslist/frm_remark_list.h"
#include "ui/window/window_services.h"

namespace {

using namespace qv;

constexpr TDateTime FirstDay = 46368;

void AddRecording(TRemarks& Remarks, int Index) {
  TRec rec;
  rec.Name = rec.Cast->Title = "Aufnahme " + std::to_string(Index);
  rec.Cast->ChannelId = 10 + Index % 100;
  rec.Cast->Start = rec.Start = FirstDay + Index * (0.75 / 24);
  rec.Stop = rec.Start + 0.75 / 24;
  rec.RecorderId = 1;
  Remarks.AddRecord(rec, 0, true, 0);
}

// The German texts, so that the rows carry their formatted dates and status texts.
struct TGridOfRecordings {
  TLanguage language;
  TRemarks remarks;
  std::unique_ptr<TfrmRemarkList> window;
  explicit TGridOfRecordings(int Count) {
    TestApplication();
    ActivateShippedLanguage(language);
    WindowServices().Language = &language;
    for (int i = 0; i < Count; ++i) AddRecording(remarks, i);
    MarkServices().Remarks = &remarks;
    window = std::make_unique<TfrmRemarkList>(TRemarkListServices{});
  }
  ~TGridOfRecordings() {
    window.reset();
    MarkServices() = {};
    WindowServices() = {};
  }
};

void BM_RecordingsGridRefresh(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TGridOfRecordings grid(count);
  for (auto _ : state) {
    grid.window->RefreshRecordings();
    benchmark::DoNotOptimize(grid.window->lstRec->Model.RowCount());
  }
  state.counters["rows"] = grid.window->lstRec->Model.RowCount();
}
BENCHMARK(BM_RecordingsGridRefresh)->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMillisecond);

template <bool SelectAll>
void BM_RecordingsGridRefreshWithChurn(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int churn = count / 100;
  TGridOfRecordings grid(count);
  int next = count;
  for (auto _ : state) {
    state.PauseTiming();
    // Every hundredth stored recording goes, as many new ones come.
    std::vector<TRec*> gone;
    for (int i = 0; i < churn; ++i) gone.push_back(grid.remarks.Recordings.GetItem(i * 100 % grid.remarks.Recordings.GetCount()));
    for (TRec* rec : gone) grid.remarks.RemoveRecord(rec);
    for (int i = 0; i < churn; ++i) AddRecording(grid.remarks, next++);
    if (SelectAll) grid.window->lstRec->selectAll();
    state.ResumeTiming();
    grid.window->RefreshRecordings();
    benchmark::DoNotOptimize(grid.window->lstRec->Model.RowCount());
  }
  state.counters["rows"] = grid.window->lstRec->Model.RowCount();
}
BENCHMARK(BM_RecordingsGridRefreshWithChurn<false>)
    ->Name("BM_RecordingsGridRefreshWithChurn")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingsGridRefreshWithChurn<true>)
    ->Name("BM_RecordingsGridRefreshWithChurn/everything_selected")
    ->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMillisecond);

}  // namespace
