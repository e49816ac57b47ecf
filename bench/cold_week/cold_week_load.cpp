// cold_week_load DATA_FOLDER: a fresh process that asks the day-file cache for the benchmarks'
// week of 100 channels and waits until its client holds every broadcast, then prints the
// broadcasts and the microseconds from the start of main. Started by bench_cold_week.
#include <chrono>
#include <cstdio>
#include <deque>

#include "bench/served_view.h"
#include "bench/week_listings.h"
#include "foundation/listings/channel.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc != 2) {
    std::fprintf(stderr, "usage: cold_week_load DATA_FOLDER\n");
    return 2;
  }
  qv::SetTimeZoneRule(qv::bench::WeekTimeZone);
  std::deque<qv::TChannel> channels;
  qv::TIntObjList list;
  list.SetSorted(false);
  for (int id = 1; id <= qv::bench::WeekChannels; ++id) {
    channels.emplace_back().ID = id;
    list.AddObject(id, &channels.back());
  }
  qv::bench::TServedView view(argv[1], list);
  view.RequestAndWait(qv::bench::WeekFirstDay, qv::bench::WeekFirstDay + qv::bench::WeekDays - 0.5);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d %lld\n", view.client.GetCount(), static_cast<long long>(micros));
  return 0;
}
