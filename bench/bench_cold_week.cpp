// A cold week through the day-file cache in a fresh process: 100 channels (550 day files from
// the listing generator) and 999 channels, asked for by one client of a cache that has just
// started. Each iteration starts cold_week_load; the time is the child's own, from its main to
// the last broadcast handed over; process_ms adds starting and ending the process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/week_listings.h"

extern char** environ;

namespace {

struct TChildRun {
  int broadcasts = -1;
  double seconds = 0;
  long peakKiB = 0;  // the child's peak resident memory
};

TChildRun RunChild(const std::string& folder, int channels) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string program = QV_COLD_WEEK_LOAD;
  std::string channelCount = std::to_string(channels);
  char* arguments[] = {program.data(), const_cast<char*>(folder.c_str()), channelCount.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  TChildRun run;
  if (spawned == 0) {
    if (std::FILE* out = fdopen(pipeEnds[0], "r")) {
      long long micros = 0;
      if (std::fscanf(out, "%d %lld %ld", &run.broadcasts, &micros, &run.peakKiB) == 3)
        run.seconds = static_cast<double>(micros) / 1e6;
      std::fclose(out);
      pipeEnds[0] = -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.broadcasts = -1;
  }
  if (pipeEnds[0] >= 0) close(pipeEnds[0]);
  return run;
}

void BM_ColdWeekThroughCacheInFreshProcess(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const qv::bench::TWeek& week = qv::bench::WeekOf(channels);
  const std::string folder = week.DataFolder();
  TChildRun run;
  double processSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run = RunChild(folder, channels);
    processSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.broadcasts < 0) {
      state.SkipWithError("cold_week_load failed");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["broadcasts"] = run.broadcasts;
  state.counters["files"] = static_cast<double>(week.names.size());
  state.counters["process_ms"] = 1000 * processSeconds / static_cast<double>(state.iterations());
  state.counters["peak_RSS_KiB_per_broadcast"] = static_cast<double>(run.peakKiB) / run.broadcasts;
}
BENCHMARK(BM_ColdWeekThroughCacheInFreshProcess)->Arg(100)->Arg(999)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
