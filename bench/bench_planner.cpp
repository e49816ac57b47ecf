// One planning pass of the reminder planner over 14 days of 100 channels for 50 favourites,
// while another thread works on the marks store as the main thread's windows do (a look-up
// and, now and then, a reminder of the user's own, every 10 ms). Reported: the time per
// planned day and the longest step that thread had to wait for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/settings/user.h"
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

test::TProgrammeSource& Programme() {
  static test::TProgrammeSource source = [] {
    test::TProgrammeSource made;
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
    return made;
  }();
  return source;
}

void BM_PlanningPass(benchmark::State& state) {
  test::TProgrammeSource& programme = Programme();
  const TDateTime firstDay = std::floor(programme.Casts.front()->Start);
  double perDayMs = 0, longestStepUs = 0;
  std::int64_t restarts = 0;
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
    TScannerThread& thread = scanner.Thread();
    std::atomic<bool> planning = true;
    std::atomic<double> longest = 0;
    std::thread windows([&] {
      TTVDat probe;
      probe.ChannelId = 10;
      for (int n = 0; planning; ++n) {
        probe.Start = firstDay + n * (0.75 / 24);
        const auto begin = Clock::now();
        remarks.FindReminderOfCast(probe);
        if (n % 10 == 0) {
          auto* rem = new TRem;
          rem->Cast->ChannelId = 99;
          rem->Cast->Start = firstDay + n / 1440.0;
          remarks.AddReminder(nullptr, rem);
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        longest = std::max(longest.load(), us);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    state.ResumeTiming();
    const auto begin = Clock::now();
    for (int day = 0; day < Days; ++day) {
      scanner.Data.RequestData(nullptr, firstDay + day, firstDay + day + 1);
      thread.ScanDate = firstDay + day;
      do {
        thread.Now = UserClockNow();
        thread.PlanScanDate();
        restarts += thread.PassComplete ? 0 : 1;
      } while (!thread.PassComplete);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    state.PauseTiming();
    planning = false;
    windows.join();
    perDayMs = ms / Days;
    longestStepUs = std::max(longestStepUs, longest.load());
    if (remarks.Reminders.GetCount() < Favorites) state.SkipWithError("the pass planned too little");
    state.ResumeTiming();
  }
  state.counters["per_day_ms"] = perDayMs;
  state.counters["main_longest_step_us"] = longestStepUs;
  state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_PlanningPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
