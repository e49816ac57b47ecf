// cold_week_load DATA_FOLDER [CHANNELS]: a fresh process that asks the day-file cache for the
// benchmarks' week of CHANNELS (100 when not given) and waits until its client holds every
// broadcast, then prints the broadcasts, the microseconds from the start of main and its peak
// resident memory in KiB. Started by bench_cold_week.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "bench/served_view.h"
#include "bench/week_listings.h"
#include "foundation/listings/channel.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: cold_week_load DATA_FOLDER [CHANNELS]\n");
    return 2;
  }
  const int channelCount = argc == 3 ? std::atoi(argv[2]) : qv::bench::WeekChannels;
  qv::SetTimeZoneRule(qv::bench::WeekTimeZone);
  std::deque<qv::TChannel> channels;
  qv::TIntObjList list;
  list.SetSorted(false);
  for (int id = 1; id <= channelCount; ++id) {
    channels.emplace_back().ID = id;
    list.AddObject(id, &channels.back());
  }
  qv::bench::TServedView view(argv[1], list);
  view.RequestAndWait(qv::bench::WeekFirstDay, qv::bench::WeekFirstDay + qv::bench::WeekDays - 0.5);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d %lld %ld\n", view.client.GetCount(), static_cast<long long>(micros), usage.ru_maxrss);
  return 0;
}
