/*
 * Reads and sets a file's modification time, passing through UTC milliseconds since 1970 between
 * the file system's value and the local TDateTime.
 */
#include "foundation/time/file_date.h"

#include <sys/stat.h>

#include <cmath>
#include <fcntl.h>

#include "foundation/time/time_zone.h"

namespace qv {

TDateTime FileDateTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  const std::int64_t unixMs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + static_cast<std::int64_t>(info.st_mtim.tv_nsec / 1000000);
  return ConvertUtcToLocal(UnixMillisecondsToDateTime(unixMs));
}

bool SetFileDateTime(const std::string& path, TDateTime local) {
  const std::int64_t unixMs = DateTimeToUnixMilliseconds(ConvertLocalToUtc(local));
  // Rounding down keeps the nanoseconds non-negative for times before 1970: -1500 ms becomes -2 s
  // and 500 ms, where truncation would leave -500 ms.
  const std::int64_t seconds = static_cast<std::int64_t>(std::floor(static_cast<double>(unixMs) / 1000.0));
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>((unixMs - seconds * 1000) * 1000000);
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace qv
