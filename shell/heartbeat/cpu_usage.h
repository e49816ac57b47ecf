#pragma once
// The processor load as the delayed start of the reminder planner measures it: the share of
// processor time that was not idle since the previous measurement, from the kernel's counters
// in /proc/stat (the first "cpu" line sums every processor, so the share needs no division by
// their number).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qv {

class TCpuUsage {
public:
  // The text of /proc/stat, or nothing when it cannot be read.
  using TStatReader = std::function<std::optional<std::string>()>;

  explicit TCpuUsage(TStatReader reader = ReadProcStat);

  // Counts the processors; 1 when the counters cannot be read.
  void PrepareCpuUsage();
  int ProcessorCount() const { return processors_; }
  // Percent since the previous call; -1 on the first call, when the counters cannot be read
  // and when no time has passed.
  double GetCpuUsage();

  static std::optional<std::string> ReadProcStat();

private:
  TStatReader reader_;
  int processors_ = 1;
  std::optional<std::uint64_t> previousIdle_;
  std::uint64_t previousTotal_ = 0;
};

}  // namespace qv
