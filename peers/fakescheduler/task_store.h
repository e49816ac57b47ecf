#pragma once
// The fake scheduler's tasks, kept in one text file that every process using the scheduler
// shares: a line per task of tab-separated "name=value" fields (tab, line breaks and backslash
// escaped), the start as "yyyy-mm-dd hh:nn:ss". Changes run under a lock beside the file and
// replace it whole, so readers see the list before or after a change, never half of one.
//
// The file and the scripted results are read from HKEY_CURRENT_USER
// "Software\Wendrake Systems\Scheduler": "Task file" (REG_SZ; by default
// "Wendrake Systems/scheduler-tasks.txt" in the application data folder), and "Add result" and
// "Remove result" (REG_DWORD): a non-zero scripted result is answered instead of the work.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr char FakeSchedulerKeyPath[] = "\\Software\\Wendrake Systems\\Scheduler";

struct TSchedulerTask {
  std::int32_t Id = 0;
  std::string Title;
  double Start = 0;  // OLE date
  std::int32_t Duration = 0;  // seconds
  std::int32_t ChannelId = 0;
  std::string ChannelName;
  std::string FileName;
  std::int32_t Repeat = 0;
  std::int32_t Priority = 0;
  std::int32_t DeviceType = 0;

  friend bool operator==(const TSchedulerTask&, const TSchedulerTask&) = default;
};

// The OLE date of a calendar time; nothing for one that does not exist.
std::optional<double> SchedulerDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                    std::uint16_t hour, std::uint16_t minute,
                                    std::uint16_t second = 0);

std::string SchedulerTaskFile();
// The scripted result of "Add result" or "Remove result", or the HRESULT that reading the task
// list fails with ("List failure"); 0 when none is set.
std::int32_t ScriptedSchedulerResult(const char* name);

// The tasks in file order; none when the file is missing. Lines that do not read are skipped.
std::vector<TSchedulerTask> LoadSchedulerTasks(const std::string& path);
// Replaces the file; false when it cannot be written.
bool SaveSchedulerTasks(const std::string& path, const std::vector<TSchedulerTask>& tasks);
// Runs `change` on the tasks under the file's lock and saves them when it returns true; false
// when the lock or the save failed.
bool ChangeSchedulerTasks(const std::string& path,
                          const std::function<bool(std::vector<TSchedulerTask>&)>& change);

}  // namespace qv
