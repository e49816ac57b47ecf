// One planning pass of the reminder planner's thread over 14 days of 100 to 400 channels for
// 50 favourites, while the benchmark's thread works on the marks store as the main thread's
// windows do (a look-up and, now and then, a reminder of the user's own, every 10 ms).
// Reported: the time per planned day, with the thread's own pauses, the processor time, and
// the longest step of the main thread meanwhile. The processor time of a first pass over a week for the same
// favourites as the channels grow. And the memory the passes over a week of 999 channels leave
// behind, with an empty store and with a heavy user's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench/heavy_marks.h"
#include "foundation/settings/user.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "recording/planner/scanner_thread.h"
#include "recording/planner/tests/programme_source.h"

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

constexpr int Days = 14;
constexpr int CastsPerDay = 32;  // 45 minutes each
constexpr int Favorites = 50;
constexpr int Titles = 400;      // every eighth title is a favourite's

// Broadcast n of the programme is titled "Sendung <n modulo TitleCount>".
test::TProgrammeSource MakeProgramme(int Channels, int Days, int TitleCount = Titles) {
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
          cast->Title = "Sendung " + std::to_string(index % TitleCount);
          cast->ShortDescription = "Eine kurze Beschreibung der Sendung";
          cast->LongDescription = std::string(300, 'x');
          made.Casts.push_back(std::move(cast));
        }
      }
    }
  }
  return made;
}

void AddFavorites(TRemarks& Remarks) {
  for (int i = 0; i < Favorites; ++i) {
    auto* fav = new TFav;
    fav->SearchText = "Sendung " + std::to_string(i * (Titles / Favorites));
    Remarks.AddFavorite(fav);
  }
}

// Made once for each number of channels.
test::TProgrammeSource& Programme(int Channels) {
  static std::map<int, test::TProgrammeSource> sources;
  auto found = sources.find(Channels);
  if (found == sources.end()) found = sources.emplace(Channels, MakeProgramme(Channels, Days)).first;
  return found->second;
}

double ProcessCpuMs() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec) / 1e6;
}

// The time on a processor of the planner's thread so far, in milliseconds: the work of the
// planning alone, without the main thread's or the machine's.
double PlannerCpuMs() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::ifstream(task.path() / "comm") >> name;
    long long runNs = 0;
    if (name == "TScannerThread" && std::ifstream(task.path() / "schedstat") >> runNs) return static_cast<double>(runNs) / 1e6;
  }
  return 0;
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
  test::TProgrammeSource& programme = Programme(static_cast<int>(state.range(0)));
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  double perDayMs = 0, cpuMs = 0, plannerCpuMs = 0, longestStepUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRemarks remarks;
    AddFavorites(remarks);
    TRemindScanner scanner(nullptr);
    programme.Serve(scanner.Data);
    scanner.SetRemarks(&remarks);
    scanner.SetScanStartDate(firstDay);
    state.ResumeTiming();
    // This thread stands for the main thread: a look-up every 10 ms, now and then a reminder.
    const auto begin = Clock::now();
    const double cpuBegin = ProcessCpuMs();
    scanner.Start();
    double longest = 0;
    for (int n = 0; !AllPlanned(remarks, firstDay); ++n) longest = std::max(longest, MainStep(remarks, firstDay, n));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    cpuMs = ProcessCpuMs() - cpuBegin;
    plannerCpuMs = PlannerCpuMs();
    state.PauseTiming();
    scanner.PrepareShutdown();
    perDayMs = ms / Days;
    longestStepUs = std::max(longestStepUs, longest);
    state.ResumeTiming();
  }
  state.counters["per_day_ms"] = perDayMs;
  // The processor time of both threads meanwhile, the last pass's.
  state.counters["cpu_ms"] = cpuMs;
  // The planner's thread's alone, for each channel: the same at every size while its work is
  // linear in the channels.
  state.counters["planner_cpu_us_per_channel"] = 1000 * plannerCpuMs / static_cast<double>(state.range(0));
  state.counters["main_longest_step_us"] = longestStepUs;
}
BENCHMARK(BM_PlanningPass)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference of the same run: the main thread's steps for 2 s on the same store while no
// planner runs, so that what the machine's own load costs a step stands beside the figure.
void BM_MainStepsWithoutPlanner(benchmark::State& state) {
  const TDateTime firstDay = std::floor(Programme(100).Casts.front()->Start);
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

// One pass of the planner, turn by turn on this thread.
void RunPass(TScannerThread& Thread) {
  Thread.RescanRequested = true;
  do Thread.Turn();
  while (Thread.State != TScannerThread::stIdle);
}

// The planner's first pass over a week of n channels for the favourites, turn by turn on this
// thread: its processor time (the pause after each favourite is none) grows with the channels
// as the broadcasts it matches and the reminders it plans do.
void BM_FirstPassWork(benchmark::State& state) {
  test::TProgrammeSource programme = MakeProgramme(static_cast<int>(state.range(0)), 7);
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  int reminders = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto remarks = std::make_unique<TRemarks>();
    AddFavorites(*remarks);
    auto scanner = std::make_unique<TRemindScanner>(nullptr);
    programme.Serve(scanner->Data);
    scanner->SetRemarks(remarks.get());
    scanner->SetScanStartDate(firstDay);
    state.ResumeTiming();
    RunPass(scanner->Thread());
    state.PauseTiming();
    reminders = remarks->Reminders.GetCount();
    scanner.reset();
    remarks.reset();
    state.ResumeTiming();
  }
  state.counters["reminders"] = reminders;
  // The processor time of a pass for each channel: the same at every size while the work is
  // linear in the channels.
  state.counters["per_channel"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstPassWork)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The planner's passes, turn by turn on this thread, over a week of 999 channels: the memory
// after the first and after ten more against the memory before them. Argument 0: a store
// without favourites or marks, so that no day is needed; 1: the heavy user's store, whose
// favourites need every day and match a title about twice a week each, and whose marks start
// on every day.
void BM_PassMemory(benchmark::State& state) {
  const bool heavy = state.range(0) != 0;
  constexpr int Channels = 999, Days = 7;
  test::TProgrammeSource programme = MakeProgramme(Channels, Days, heavy ? Channels * CastsPerDay * Days / 2 : Titles);
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  std::vector<const TTVDat*> casts;
  for (const auto& cast : programme.Casts) casts.push_back(cast.get());
  double before = 0, first = 0, repeated = 0;
  for (auto _ : state) {
    TRemarks remarks;
    if (heavy) bench::FillHeavyMarks(remarks, casts);
    TRemindScanner scanner(nullptr);
    programme.Serve(scanner.Data);
    scanner.SetRemarks(&remarks);
    scanner.SetScanStartDate(firstDay);
    TScannerThread& thread = scanner.Thread();
    before = ResidentMegabytes();
    RunPass(thread);
    first = ResidentMegabytes();
    for (int pass = 0; pass < 10; ++pass) RunPass(thread);
    repeated = ResidentMegabytes();
    scanner.PrepareShutdown();
  }
  state.counters["before_mb"] = before;
  state.counters["first_pass_mb"] = first;
  state.counters["repeated_mb"] = repeated;
  state.counters["first_growth_pct"] = 100.0 * (first - before) / before;
  state.counters["repeated_growth_pct"] = 100.0 * (repeated - before) / before;
}
BENCHMARK(BM_PassMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
