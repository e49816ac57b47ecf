/*
 * Turns the kernel's running counters into a load by comparing two readings. GetCpuUsage fetches
 * the text through reader_, has ParseCpuLine add up the first line and keeps the sums as the base
 * for its next call. PrepareCpuUsage uses the same reader, but only to count processors.
 */
#include "shell/heartbeat/cpu_usage.h"

#include "platform/core/whole_file.h"

#include <sstream>

namespace qv {
namespace {

struct TCpuTimes {
  std::uint64_t idle = 0;
  std::uint64_t total = 0;
};

// The first line: "cpu" and the times in user, nice, system, idle, iowait, irq, softirq and
// steal (guest time is already part of user time). Waiting for input counts as idle.
std::optional<TCpuTimes> ParseCpuLine(const std::string& stat) {
  std::istringstream lines(stat);
  std::string line;
  if (!std::getline(lines, line)) return std::nullopt;
  std::istringstream fields(line);
  std::string name;
  fields >> name;
  if (name != "cpu") return std::nullopt;
  TCpuTimes times;
  for (int field = 0; field < 8; ++field) {
    std::uint64_t value = 0;
    if (!(fields >> value)) {
      if (field < 4) return std::nullopt;  // older kernels stop after idle
      break;
    }
    times.total += value;
    if (field == 3 || field == 4) times.idle += value;
  }
  return times;
}

}  // namespace

TCpuUsage::TCpuUsage(TStatReader reader) : reader_(std::move(reader)) {}

std::optional<std::string> TCpuUsage::ReadProcStat() {
  try {
    const std::vector<std::uint8_t> bytes = ReadWholeFile("/proc/stat");
    return std::string(bytes.begin(), bytes.end());
  } catch (const EFileReadError&) {
    return std::nullopt;
  }
}

void TCpuUsage::PrepareCpuUsage() {
  const std::optional<std::string> stat = reader_();
  if (!stat) return;
  int count = 0;
  std::istringstream lines(*stat);
  std::string line;
  // "cpu0" counts, while the summary line has a blank after "cpu" and does not.
  while (std::getline(lines, line))
    if (line.size() > 3 && line.compare(0, 3, "cpu") == 0 && line[3] >= '0' && line[3] <= '9') ++count;
  if (count > 0) processors_ = count;
}

double TCpuUsage::GetCpuUsage() {
  const std::optional<std::string> stat = reader_();
  if (!stat) return -1;
  const std::optional<TCpuTimes> times = ParseCpuLine(*stat);
  if (!times) return -1;
  double result = -1;
  // The counters are unsigned, so a falling one would wrap to a huge difference, and an unchanged
  // total would divide by zero. Idle up 150 of 200 gives 25 percent.
  if (previousIdle_ && times->total > previousTotal_ && times->idle >= *previousIdle_) {
    const double idle = static_cast<double>(times->idle - *previousIdle_);
    const double total = static_cast<double>(times->total - previousTotal_);
    result = 100 - idle / total * 100;
  }
  // Stored even when the result is -1, so the next call has a fresh base.
  previousIdle_ = times->idle;
  previousTotal_ = times->total;
  return result;
}

}  // namespace qv
