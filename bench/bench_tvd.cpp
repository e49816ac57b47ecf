// A week of programme data for 100 channels: read from the day files that the listing
// generator writes into the entries of the cache and handed to a broadcast data base, then the
// same week searched with a three-term and a one-term expression in titles and descriptions.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/loaded_week.h"

namespace {

using namespace qv;

using bench::Week;
using TLoaded = bench::TLoadedWeek;

void Load(TLoaded& loaded) { bench::LoadWeek(Week(), loaded); }

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_LoadWeekFromDayFiles(benchmark::State& state) {
  Week();
  std::int64_t records = 0, bytes = 0;
  for (auto _ : state) {
    TLoaded loaded;
    Load(loaded);
    records = loaded.tvd.GetCount();
    bytes = 0;
    for (const auto& entry : loaded.entries) bytes += entry->GetMemorySize();
    benchmark::DoNotOptimize(records);
  }
  state.counters["broadcasts"] = static_cast<double>(records);
  state.counters["files"] = static_cast<double>(Week().names.size());
  state.counters["entries_MB"] = static_cast<double>(bytes) / 1024 / 1024;
  state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_LoadWeekFromDayFiles)->Unit(benchmark::kMillisecond);

// The broadcast search over the whole week, in titles and descriptions, ignoring the case.
void SearchWeek(benchmark::State& state, const char* expression) {
  TLoaded loaded;
  Load(loaded);
  const std::vector<TTVDat*> all = loaded.tvd.Records;
  int matches = 0;
  for (auto _ : state) {
    loaded.tvd.Records = all;
    TSearchMatrix& matrix = *loaded.tvd.GetSearchMatrix();
    matrix.SearchText = expression;
    matrix.InDescriptions = true;
    loaded.tvd.ApplySearchMatrix();
    matches = matrix.Matches;
  }
  state.counters["broadcasts"] = static_cast<double>(all.size());
  state.counters["matches"] = matches;
}
BENCHMARK_CAPTURE(SearchWeek, ThreeTerms, "Tatort UND Kommissar ODER Schlagerfest")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchWeek, OneTerm, "Bodensee")->Unit(benchmark::kMillisecond);

}  // namespace
