/*
 * Turns tasks into lines of text and back, and reads, replaces and edits the file that holds them.
 * Saving joins the output of TaskLine; loading cuts the text at line breaks and hands each piece
 * to TaskOf, which takes a line whole or not at all. ChangeSchedulerTasks puts load, edit and save
 * under one lock, while a plain load or save takes none. Nothing is cached, so each call sees the
 * registry and the file as they are then.
 */
#include "peers/fakescheduler/task_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/com/ole_date.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/core/replace_file.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

// Keeps a text within its field and line. The backslash is doubled so that a backslash followed by
// "t" in a title does not come back as a tab.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Steps over the escaped character as well, so of two backslashes and a "t" the pair becomes
    // one backslash and the "t" stays a letter.
    const char next = text[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

std::string DateText(double date) {
  SYSTEMTIME time;
  if (!VariantTimeToSystemTime(date, &time)) return "0000-00-00 00:00:00";
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{time.wYear},
                unsigned{time.wMonth}, unsigned{time.wDay}, unsigned{time.wHour},
                unsigned{time.wMinute}, unsigned{time.wSecond});
  return text;
}

std::optional<double> DateOf(const std::string& text) {
  unsigned year, month, day, hour, minute, second;
  char rest;
  // The final %c matches only when something follows the seconds. Trailing text therefore gives 7
  // and a short date fewer than 6, and both are refused.
  if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%c", &year, &month, &day, &hour, &minute,
                  &second, &rest) != 6) {
    return std::nullopt;
  }
  return SchedulerDate(static_cast<WORD>(year), static_cast<WORD>(month), static_cast<WORD>(day),
                       static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second));
}

std::optional<std::int32_t> NumberOf(const std::string& text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "12x", which from_chars alone would read as 12. Empty and overflowing
  // texts come back as errors.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Only the three texts are escaped, since numbers and dates cannot hold a separator. The start is
// kept to the second.
std::string TaskLine(const TSchedulerTask& task) {
  return "id=" + std::to_string(task.Id) + "\tstart=" + DateText(task.Start) +
         "\tduration=" + std::to_string(task.Duration) + "\tchannel=" +
         std::to_string(task.ChannelId) + "\tdevice=" + std::to_string(task.DeviceType) +
         "\trepeat=" + std::to_string(task.Repeat) + "\tpriority=" + std::to_string(task.Priority) +
         "\ttitle=" + Escaped(task.Title) + "\tchannelname=" + Escaped(task.ChannelName) +
         "\tfile=" + Escaped(task.FileName) + "\n";
}

std::optional<TSchedulerTask> TaskOf(std::string_view line) {
  // Collected by name, so the order of the fields does not matter, unknown names are ignored and
  // the last of a repeated name counts.
  std::map<std::string, std::string> fields;
  while (!line.empty()) {
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    // Splits at the first equals sign, so a value may hold more of them.
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    fields[std::string(field.substr(0, equals))] = Unescaped(field.substr(equals + 1));
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
  }
  TSchedulerTask task;
  const std::pair<const char*, std::int32_t*> numbers[] = {
      {"id", &task.Id},         {"duration", &task.Duration}, {"channel", &task.ChannelId},
      {"device", &task.DeviceType}, {"repeat", &task.Repeat},     {"priority", &task.Priority}};
  for (const auto& [name, target] : numbers) {
    // A missing field is looked up as an empty text, which NumberOf refuses, so every number is
    // required. A missing title, channel name or file just stays empty.
    const auto number = NumberOf(fields[name]);
    if (!number) return std::nullopt;
    *target = *number;
  }
  const auto start = DateOf(fields["start"]);
  if (!start) return std::nullopt;
  task.Start = *start;
  task.Title = fields["title"];
  task.ChannelName = fields["channelname"];
  task.FileName = fields["file"];
  return task;
}

}  // namespace

std::optional<double> SchedulerDate(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                                    std::uint16_t hour, std::uint16_t minute, std::uint16_t second) {
  SYSTEMTIME time;
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  double date = 0;
  if (!SystemTimeToVariantTime(&time, &date)) return std::nullopt;
  return date;
}

std::string SchedulerTaskFile() {
  TRegistry reg;
  if (reg.OpenKeyReadOnly(FakeSchedulerKeyPath) && reg.GetDataType("Task file") == rdString) {
    const std::string path = reg.ReadString("Task file");
    if (!path.empty()) return path;
  }
  return GetAppDataFolder() + "/Wendrake Systems/scheduler-tasks.txt";
}

std::int32_t ScriptedSchedulerResult(const char* name) {
  TRegistry reg;
  if (!reg.OpenKeyReadOnly(FakeSchedulerKeyPath) || reg.GetDataType(name) != rdInteger) return 0;
  return reg.ReadInteger(name);
}

std::vector<TSchedulerTask> LoadSchedulerTasks(const std::string& path) {
  std::vector<TSchedulerTask> tasks;
  const std::optional<std::string> text = TryReadWholeFileText(path);
  if (!text) return tasks;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Without a final line break, the substr takes all that is left. An empty line has no id and
    // is dropped.
    if (auto task = TaskOf(rest.substr(0, end))) tasks.push_back(std::move(*task));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return tasks;
}

bool SaveSchedulerTasks(const std::string& path, const std::vector<TSchedulerTask>& tasks) {
  std::string text;
  for (const TSchedulerTask& task : tasks) text += TaskLine(task);
  // The error can be ignored because a missing folder makes the replacement below fail, and that
  // is reported.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return ReplaceFile(path, std::string_view(text)).Replaced();
}

bool ChangeSchedulerTasks(const std::string& path,
                          const std::function<bool(std::vector<TSchedulerTask>&)>& change) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // The lock needs a file of its own: saving puts a new file in place of the old, and a lock on
  // the old one would not stop a process that opens the new.
  const TFileDescriptor lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.Get() < 0 || ::flock(lock.Get(), LOCK_EX) != 0) return false;
  // Loaded only once the lock is held; otherwise a change saved by another process in between
  // would be overwritten.
  std::vector<TSchedulerTask> tasks = LoadSchedulerTasks(path);
  // A `change` that returns false leaves the file alone and still counts as success, so it must
  // pass its own outcome out another way.
  return !change(tasks) || SaveSchedulerTasks(path, tasks);
}

}  // namespace qv
