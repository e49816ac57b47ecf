/*
 * Finds the POSIX rule text that describes the local zone and has ParsePosixTimeZone turn it into
 * a zone. The text is either TZ itself or the footer of a zone file. The transition tables in such
 * a file are not interpreted: ReadTzifFooter only computes their sizes from the two headers to
 * step over them. Failures on the way, such as a missing file or a malformed block, come back as
 * nullopt.
 */
#include "foundation/time/time_zone_source.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/core/whole_file.h"

namespace qv {
namespace {

constexpr std::size_t HeaderSize = 44;
// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t MaxZoneFileSize = 1 << 20;

std::uint32_t BigEndian32(std::string_view data, std::size_t at) {
  std::uint32_t value = 0;
  // Where char is signed, a byte of 0x80 or more would without the cast spread ones over the
  // higher bytes. The caller must have checked that four bytes are there.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
  return value;
}

// The size of the data block that follows a header, with timeSize bytes per transition time.
std::optional<std::size_t> DataBlockSize(std::string_view data, std::size_t header, std::uint64_t timeSize) {
  if (data.size() < header + HeaderSize || data.substr(header, 4) != "TZif") return std::nullopt;
  const std::uint64_t isutcnt = BigEndian32(data, header + 20), isstdcnt = BigEndian32(data, header + 24),
                      leapcnt = BigEndian32(data, header + 28), timecnt = BigEndian32(data, header + 32),
                      typecnt = BigEndian32(data, header + 36), charcnt = BigEndian32(data, header + 40);
  const std::uint64_t size =
      timecnt * timeSize + timecnt + typecnt * 6 + charcnt + leapcnt * (timeSize + 4) + isstdcnt + isutcnt;
  // The length check above keeps this subtraction from wrapping, and the 64-bit counts keep the
  // sum from overflowing.
  if (size > data.size() - header - HeaderSize) return std::nullopt;
  return static_cast<std::size_t>(size);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > MaxZoneFileSize) return std::nullopt;
  return TryReadWholeFileText(path);
}

std::optional<TTimeZoneInformation> ZoneOfFile(const std::filesystem::path& path) {
  const auto data = ReadFile(path);
  const auto footer = data ? ReadTzifFooter(*data) : std::nullopt;
  return footer ? ParsePosixTimeZone(*footer) : std::nullopt;
}

}  // namespace

TTimeZoneSource SystemTimeZoneSource() {
  TTimeZoneSource source;
  // A TZ that is set but empty is kept, as QueryTimeZone reads it as UTC; an empty TZDIR counts as
  // unset.
  if (const char* tz = std::getenv("TZ")) source.TZ = tz;
  if (const char* dir = std::getenv("TZDIR"); dir && *dir) source.ZoneInfoDir = dir;
  return source;
}

std::optional<std::string> ReadTzifFooter(std::string_view data) {
  const auto firstBlock = DataBlockSize(data, 0, 4);
  if (!firstBlock || data[4] < '2') return std::nullopt;
  // The second header follows the first block directly: with one type and one name character that
  // block takes 6 + 1 bytes, so the header is at 51.
  const std::size_t secondHeader = HeaderSize + *firstBlock;
  const auto secondBlock = DataBlockSize(data, secondHeader, 8);
  if (!secondBlock) return std::nullopt;
  const std::size_t footer = secondHeader + HeaderSize + *secondBlock;
  if (footer >= data.size() || data[footer] != '\n') return std::nullopt;
  const std::size_t end = data.find('\n', footer + 1);
  if (end == std::string_view::npos || end == footer + 1) return std::nullopt;
  return std::string(data.substr(footer + 1, end - footer - 1));
}

std::optional<TTimeZoneInformation> QueryTimeZone(const TTimeZoneSource& source) {
  if (!source.TZ) return ZoneOfFile(source.LocalTimeFile);
  std::string_view tz = *source.TZ;
  if (tz.empty()) return ParsePosixTimeZone("UTC0");
  if (tz.front() != ':') {
    // The rule comes first, so "EST5EDT" is parsed and no file of that name is sought.
    // "Europe/Berlin" fails for want of an offset after the letters and goes on as a file name.
    if (auto zone = ParsePosixTimeZone(tz)) return zone;
  } else {
    tz.remove_prefix(1);
  }
  const std::filesystem::path name(tz);
  // Compares whole path components, so a name that merely contains two dots, such as "a..b",
  // passes.
  for (const auto& part : name) {
    if (part == "..") return std::nullopt;
  }
  return ZoneOfFile(name.is_absolute() ? name : source.ZoneInfoDir / name);
}

}  // namespace qv
