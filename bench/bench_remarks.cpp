// The user marks store at the size of a heavy user: 1000 favourites, 2000 reminders and 2000
// planned recordings, saved to and loaded from remarks.dat; the recording look-up that a
// programme grid makes for each of its cells, and all its marks in one batch, over every
// broadcast of a week of 100 channels; and reminders added one by one as the planner adds them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/heavy_marks.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/marks/remarks.h"

namespace {

using namespace qv;

constexpr int Channels = 100;
constexpr int Days = 7;
constexpr int CastsPerDay = 32;  // 45 minutes each
constexpr int FirstDay = 46368;

std::unique_ptr<TTVDat> MakeCast(int index) {
  auto cast = std::make_unique<TTVDat>();
  const int channel = index % Channels;
  const int slot = index / Channels;
  cast->ChannelId = 10 + channel;
  cast->Kanum = 5000 + channel;
  cast->Start = FirstDay + slot * (0.75 / 24);
  cast->Stop = cast->Start + 0.75 / 24;
  cast->CastId = (static_cast<std::int64_t>(FirstDay + slot / CastsPerDay) << 32) | index;
  cast->Title = "Sendung " + std::to_string(index % 700);
  cast->ShortDescription = "Eine kurze Beschreibung der Sendung";
  cast->LongDescription = std::string(300, 'x');
  cast->GenreCode = static_cast<std::uint16_t>(100 + index % 50);
  return cast;
}

struct TWeek {
  std::vector<std::unique_ptr<TTVDat>> casts;
  TWeek() {
    for (int i = 0; i < Channels * Days * CastsPerDay; ++i) casts.push_back(MakeCast(i));
  }
};

const TWeek& Week() {
  static const TWeek week;
  return week;
}

void Fill(TRemarks& remarks) {
  std::vector<const TTVDat*> casts;
  for (const auto& cast : Week().casts) casts.push_back(cast.get());
  bench::FillHeavyMarks(remarks, casts);
}

struct TStoreFiles {
  TempFolder folder;
  std::string Dat() const { return folder.Path() + "/remarks.dat"; }
};

void BM_SaveMarks(benchmark::State& state) {
  TStoreFiles files;
  TRemarks remarks;
  remarks.FileName = files.Dat();
  remarks.BackupFileName = files.folder.Path() + "/remarks.bak";
  Fill(remarks);
  for (auto _ : state) {
    if (!remarks.Save()) state.SkipWithError(remarks.LastError.c_str());
  }
}
BENCHMARK(BM_SaveMarks)->Unit(benchmark::kMillisecond);

void BM_LoadMarks(benchmark::State& state) {
  TStoreFiles files;
  {
    TRemarks remarks;
    remarks.FileName = files.Dat();
    Fill(remarks);
    remarks.Save();
  }
  for (auto _ : state) {
    TRemarks remarks;
    if (!remarks.LoadFromFile(files.Dat())) state.SkipWithError(remarks.LastError.c_str());
    benchmark::DoNotOptimize(remarks.Recordings.GetCount());
  }
}
BENCHMARK(BM_LoadMarks)->Unit(benchmark::kMillisecond);

// One pass asks for every broadcast of the week, as a grid does when it rebuilds its cells.
void BM_FindRecordOfCastWeek(benchmark::State& state) {
  TRemarks remarks;
  Fill(remarks);
  TRemarkQueries& queries = remarks;
  for (auto _ : state) {
    int found = 0;
    for (const auto& cast : Week().casts) found += queries.FindRecordOfCast(*cast) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.counters["lookups"] = static_cast<double>(Week().casts.size());
}
BENCHMARK(BM_FindRecordOfCastWeek)->Unit(benchmark::kMillisecond);

// All three marks of every broadcast of the week in one batch, as a grid's refresh asks for
// them: argument 0 with an empty store, 1 with the heavy one.
void BM_FindMarksOfCastsWeek(benchmark::State& state) {
  TRemarks remarks;
  if (state.range(0) == 1) Fill(remarks);
  std::vector<const TTVDat*> casts;
  for (const auto& cast : Week().casts) casts.push_back(cast.get());
  std::vector<TCastMarks> marks(casts.size());
  for (auto _ : state) {
    remarks.FindMarksOfCasts(casts, marks);
    benchmark::DoNotOptimize(marks.data());
  }
  state.counters["lookups"] = static_cast<double>(casts.size());
}
BENCHMARK(BM_FindMarksOfCastsWeek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reminders for that many broadcasts of the week, added one at a time as the planner adds
// them, each favourite planning a hundred, to a store that keeps them all: the time per
// reminder (items_per_second) stays the same at every size when an addition does not grow
// with the store.
void BM_AddReminders(benchmark::State& state) {
  constexpr std::size_t PerFavorite = 100;
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::unique_ptr<TTVDat>>& casts = Week().casts;
  for (auto _ : state) {
    state.PauseTiming();
    auto remarks = std::make_unique<TRemarks>();
    std::vector<TFav*> favorites;
    for (std::size_t f = 0; f < count / PerFavorite; ++f) {
      favorites.push_back(new TFav);
      remarks->AddFavorite(favorites.back());
    }
    state.ResumeTiming();
    for (std::size_t i = 0; i < count; ++i) {
      auto* rem = new TRem;
      rem->Cast->Assign(casts[i % casts.size()].get());
      remarks->AddReminderLocal(favorites[i / PerFavorite], rem);
    }
    state.PauseTiming();
    remarks.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_AddReminders)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
