// The idle program: the whole start sequence over a week of listings for 100 channels until the
// main window shows, then until the reminder planner has started and a rest for its first pass
// and the start's tasks to end, and then the Qt event loop with nobody touching the window.
// Reports the processor time of all threads as a share of the wall time, and the wake-ups
// (context switches) per second of the whole process, and both of each thread by name.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/started_program.h"
#include "recording/planner/remind_scanner.h"
#include "shell/services/global_services.h"

namespace {

// The planner starts once the processor is quiet, a minute after the start at the latest; its
// first pass over the week ends within the rest after that.
constexpr int PlannerStartMs = 70000;
constexpr int SettleMs = 5000;
constexpr int MeasureMs = 10000;

struct TThreadCount {
  std::string name;
  long long switches = 0;
  long long runNs = 0;
};

long long StatusField(const std::string& statusFile, const std::string& field) {
  std::ifstream in(statusFile);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  return 0;
}

// Voluntary and involuntary switches and the time on a processor of each of the process's
// threads, by thread id.
std::map<std::string, TThreadCount> ThreadSwitches() {
  std::map<std::string, TThreadCount> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    TThreadCount count;
    std::ifstream(task.path() / "comm") >> count.name;
    const std::string status = (task.path() / "status").string();
    count.switches = StatusField(status, "voluntary_ctxt_switches") + StatusField(status, "nonvoluntary_ctxt_switches");
    std::ifstream(task.path() / "schedstat") >> count.runNs;
    threads[task.path().filename().string()] = count;
  }
  return threads;
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunEventLoop(int Ms) {
  QEventLoop loop;
  QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_IdleMainWindow(benchmark::State& state) {
  qv::bench::TStartedProgram program(static_cast<int>(state.range(0)));
  std::unique_ptr<qv::TfrmStart> start;
  if (!program.Start(start)) {
    state.SkipWithError("the main window did not show");
    return;
  }
  QElapsedTimer clock;
  clock.start();
  while (!(qv::GlobalRemindScanner && qv::GlobalRemindScanner->Started()) && clock.elapsed() < PlannerStartMs)
    RunEventLoop(100);
  if (!qv::GlobalRemindScanner || !qv::GlobalRemindScanner->Started()) {
    state.SkipWithError("the planner did not start");
    return;
  }
  RunEventLoop(SettleMs);

  std::map<std::string, TThreadCount> spent;  // by thread name
  double processor = 0;
  double wall = 0;
  for (auto _ : state) {
    const auto before = ThreadSwitches();
    const double processorBefore = ProcessorSeconds();
    const auto began = std::chrono::steady_clock::now();
    RunEventLoop(MeasureMs);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    processor = ProcessorSeconds() - processorBefore;
    state.SetIterationTime(wall);
    spent.clear();
    for (const auto& [tid, after] : ThreadSwitches()) {
      const auto earlier = before.find(tid);
      const TThreadCount none;
      const TThreadCount& from = earlier == before.end() ? none : earlier->second;
      spent[after.name].switches += after.switches - from.switches;
      spent[after.name].runNs += after.runNs - from.runNs;
    }
  }
  long long total = 0;
  for (const auto& [name, count] : spent) {
    total += count.switches;
    if (count.switches == 0) continue;
    state.counters["wake/s:" + name] = static_cast<double>(count.switches) / wall;
    state.counters["cpu%:" + name] = 100 * static_cast<double>(count.runNs) / 1e9 / wall;
  }
  state.counters["cpu%"] = 100 * processor / wall;
  state.counters["wake/s"] = static_cast<double>(total) / wall;
  start.reset();
  QCoreApplication::processEvents();
}
BENCHMARK(BM_IdleMainWindow)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
