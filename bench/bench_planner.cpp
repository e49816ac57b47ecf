// One planning pass of the reminder planner's thread over 14 days of 100 channels for 50
// favourites, while the benchmark's thread works on the marks store as the main thread's
// windows do (a look-up and, now and then, a reminder of the user's own, every 10 ms).
// Reported: the time per planned day, with the thread's own pauses, and the longest step of
// the main thread meanwhile. And the memory the first pass over a week of 999 channels leaves
// behind when no favourite and no mark needs any of its days.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "foundation/settings/user.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "recording/planner/scanner_thread.h"
#include "recording/planner/tests/programme_source.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

constexpr int Channels = 100;
constexpr int Days = 14;
constexpr int CastsPerDay = 32;  // 45 minutes each
constexpr int Favorites = 50;
constexpr int Titles = 400;      // every eighth title is a favourite's

test::TProgrammeSource MakeProgramme(int Channels, int Days) {
  test::TProgrammeSource made;
  {
    const int firstDay = static_cast<int>(std::floor(UserClockNow())) + 1;
    int index = 0;
    for (int day = 0; day < Days; ++day) {
      for (int channel = 0; channel < Channels; ++channel) {
        for (int slot = 0; slot < CastsPerDay; ++slot, ++index) {
          auto cast = std::make_unique<TTVDat>();
          cast->ChannelId = 10 + channel;
          cast->Kanum = 5000 + channel;
          cast->Start = firstDay + day + slot * (0.75 / 24);
          cast->Stop = cast->Start + 0.75 / 24;
          cast->CastId = (static_cast<std::int64_t>(firstDay + day) << 32) | index;
          cast->Title = "Sendung " + std::to_string(index % Titles);
          cast->ShortDescription = "Eine kurze Beschreibung der Sendung";
          cast->LongDescription = std::string(300, 'x');
          made.Casts.push_back(std::move(cast));
        }
      }
    }
  }
  return made;
}

test::TProgrammeSource& Programme() {
  static test::TProgrammeSource source = MakeProgramme(Channels, Days);
  return source;
}

// One step of the main thread's windows on the store, then 10 ms of other work; its time in
// microseconds.
double MainStep(TRemarks& Remarks, TDateTime FirstDay, int N) {
  TTVDat probe;
  probe.ChannelId = 10;
  probe.Start = FirstDay + N * (0.75 / 24);
  const auto step = Clock::now();
  Remarks.FindReminderOfCast(probe);
  if (N % 10 == 0) {
    auto* rem = new TRem;
    rem->Cast->ChannelId = 99;
    rem->Cast->Start = FirstDay + N / 1440.0;
    Remarks.AddReminder(nullptr, rem);
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - step).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return us;
}

// Every favourite has planned every day.
bool AllPlanned(TRemarks& Remarks, TDateTime FirstDay) {
  const TMarkLocks locks(mlFavorites);
  for (int f = 0; f < Remarks.Favorites.GetCount(); ++f) {
    for (int day = 0; day < Days; ++day)
      if (!Remarks.Favorites.GetItem(f)->IsDayScanned(FirstDay + day)) return false;
  }
  return true;
}

void BM_PlanningPass(benchmark::State& state) {
  test::TProgrammeSource& programme = Programme();
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  double perDayMs = 0, longestStepUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRemarks remarks;
    for (int i = 0; i < Favorites; ++i) {
      auto* fav = new TFav;
      fav->SearchText = "Sendung " + std::to_string(i * (Titles / Favorites));
      remarks.AddFavorite(fav);
    }
    TRemindScanner scanner(nullptr);
    programme.Serve(scanner.Data);
    scanner.SetRemarks(&remarks);
    scanner.SetScanStartDate(firstDay);
    state.ResumeTiming();
    // This thread stands for the main thread: a look-up every 10 ms, now and then a reminder.
    const auto begin = Clock::now();
    scanner.Start();
    double longest = 0;
    for (int n = 0; !AllPlanned(remarks, firstDay); ++n) longest = std::max(longest, MainStep(remarks, firstDay, n));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    state.PauseTiming();
    scanner.PrepareShutdown();
    perDayMs = ms / Days;
    longestStepUs = std::max(longestStepUs, longest);
    state.ResumeTiming();
  }
  state.counters["per_day_ms"] = perDayMs;
  state.counters["main_longest_step_us"] = longestStepUs;
}
BENCHMARK(BM_PlanningPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference of the same run: the main thread's steps for 2 s on the same store while no
// planner runs, so that what the machine's own load costs a step stands beside the figure.
void BM_MainStepsWithoutPlanner(benchmark::State& state) {
  const TDateTime firstDay = std::floor(Programme().Casts.front()->Start);
  double longestStepUs = 0;
  for (auto _ : state) {
    TRemarks remarks;
    for (int n = 0; n < 200; ++n) longestStepUs = std::max(longestStepUs, MainStep(remarks, firstDay, n));
  }
  state.counters["main_longest_step_us"] = longestStepUs;
}
BENCHMARK(BM_MainStepsWithoutPlanner)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The planner's first pass, turn by turn on this thread, over a week of 999 channels for a
// store without favourites or marks: the memory after it against the memory before it.
void BM_FirstPassMemory(benchmark::State& state) {
  test::TProgrammeSource programme = MakeProgramme(999, 7);
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  double before = 0, after = 0;
  for (auto _ : state) {
    TRemarks remarks;
    TRemindScanner scanner(nullptr);
    programme.Serve(scanner.Data);
    scanner.SetRemarks(&remarks);
    scanner.SetScanStartDate(firstDay);
    TScannerThread& thread = scanner.Thread();
    before = ResidentMegabytes();
    do thread.Turn();
    while (thread.State != TScannerThread::stIdle);
    after = ResidentMegabytes();
    scanner.PrepareShutdown();
  }
  state.counters["before_mb"] = before;
  state.counters["after_mb"] = after;
  state.counters["growth_pct"] = 100.0 * (after - before) / before;
}
BENCHMARK(BM_FirstPassMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
