/*
 * Collects the machine's facts by calling a set of replaceable source functions, and turns the
 * version answer into a system class and display texts. The constructor asks each source once and
 * stores the answers; the version query is also kept, because IsNTSystem runs it again. The
 * program's own version is parsed separately from a build-time text into a global constant.
 */
#include "foundation/support/sys_info.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sys/utsname.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qv {
namespace {

using TPlatform = TOSVersionQuery::TPlatform;

constexpr std::size_t MaxVersionText = 50;
constexpr std::size_t MaxComputerName = 255;
// Where this platform keeps the system's own libraries, in place of the Windows system folder.
constexpr const char* SystemLibraryFolder = "/usr/lib";

// The letter is the second character, so " C" gives 'C'. A shorter text gives '\0', which matches
// none of the letters tested.
char ServicePackLetter(const TOSVersionQuery& version) {
  return version.ServicePack.size() > 1 ? version.ServicePack[1] : '\0';
}

// Only major version 4 belongs here; the minor number picks the system and the letter its edition,
// so 4.10 with " A" is OSwin98SE.
TOSclass Classify95Family(const TOSVersionQuery& version) {
  const char letter = ServicePackLetter(version);
  if (version.Major != 4) return TOSclass::OSunknown;
  switch (version.Minor) {
    case 0: return letter == 'C' || letter == 'B' ? TOSclass::OSwin95OSR2 : TOSclass::OSwin95;
    case 10: return letter == 'A' ? TOSclass::OSwin98SE : TOSclass::OSwin98;
    case 90: return TOSclass::OSwinME;
    default: return TOSclass::OSunknown;
  }
}

// Everything below major 5 counts as NT. From 5 on only the listed pairs are known, so 6.2 gives
// OSunknown.
TOSclass ClassifyNTFamily(const TOSVersionQuery& version) {
  if (version.Major < 5) return TOSclass::OSwinNT;
  const std::pair<int, int> number{version.Major, version.Minor};
  if (number == std::pair{5, 0}) return TOSclass::OSwin2000;
  if (number == std::pair{5, 1}) return TOSclass::OSwinXP;
  if (number == std::pair{5, 2}) return TOSclass::OSwin2003;
  if (number == std::pair{6, 0}) return TOSclass::OSwinVista;
  if (number == std::pair{6, 1}) return TOSclass::OSwin7;
  return TOSclass::OSunknown;
}

template <typename T>
T Ask(const std::function<T()>& source, T fallback = {}) {
  // Calling an empty std::function would throw, so a source that is not set gives the fallback:
  // zeros, false or an empty text.
  return source ? source() : fallback;
}

std::optional<TOSVersionQuery> UnameQuery() {
  utsname names{};
  if (::uname(&names) != 0) return std::nullopt;
  TOSVersionQuery version;
  version.Platform = TPlatform::Unix;
  // Scanning stops at the first mismatch and leaves the remaining numbers 0: "6.1.0-18-amd64"
  // gives 6, 1, 0, and "5.4" leaves Build at 0.
  std::sscanf(names.release, "%d.%d.%d", &version.Major, &version.Minor, &version.Build);
  version.SystemName = std::string(names.sysname) + " " + names.release;
  return version;
}

// 64-bit pointers settle it at once. A 32-bit program has to ask the kernel, whose machine name,
// such as "x86_64", contains "64" on a 64-bit system.
bool MachineIs64Bit() {
  if (sizeof(void*) == 8) return true;
  utsname names{};
  return ::uname(&names) == 0 && std::string_view(names.machine).find("64") != std::string_view::npos;
}

std::int64_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  // The cast comes before the multiplication because long may have 32 bits: 2097152 pages of 4096
  // bytes are 8589934592. A failed sysconf returns -1 and gives 0.
  return pages > 0 && pageSize > 0 ? static_cast<std::int64_t>(pages) * pageSize : 0;
}

std::string HostName() {
  // The array is zeroed and one character longer than the length passed on, so the name is
  // terminated even if it fills that length.
  std::array<char, MaxComputerName + 1> name{};
  if (::gethostname(name.data(), MaxComputerName) != 0) return {};
  return name.data();
}

// A number of a version text, 0 to 65535 as a word of the version resource holds it.
std::optional<std::int32_t> VersionNumber(std::string_view part) {
  // At most five digits keep the sum below 100000, so it cannot overflow; "70000" passes here and
  // fails the range test at the end.
  if (part.empty() || part.size() > 5 || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  for (char c : part) value = value * 10 + (c - '0');
  return value <= 0xFFFF ? std::optional(value) : std::nullopt;
}

}  // namespace

TOSclass ClassifyOS(const TOSVersionQuery& version) {
  switch (version.Platform) {
    case TPlatform::Windows95Family: return Classify95Family(version);
    case TPlatform::WindowsNT: return ClassifyNTFamily(version);
    case TPlatform::Unix: break;
  }
  return TOSclass::OSunknown;
}

std::string OSVersionText(const TOSVersionQuery& version) {
  char text[64];
  switch (version.Platform) {
    case TPlatform::Windows95Family:
      // The minor number has at least two digits here, unlike in the NT form: 4, 0, 950 gives
      // "4.00 Build 950", and 5, 1, 2600 gives "5.1 Build 2600".
      std::snprintf(text, sizeof text, "%d.%.2d Build %d", version.Major, version.Minor, version.Build);
      return text;
    case TPlatform::WindowsNT:
      std::snprintf(text, sizeof text, "%d.%d Build %d", version.Major, version.Minor, version.Build);
      return text;
    case TPlatform::Unix: break;
  }
  return version.SystemName.substr(0, MaxVersionText);
}

std::string OSClassText(TOSclass osClass, bool is64Bit) {
  // Indexed by the value of TOSclass, so the order must match the enumeration and a new enumerator
  // needs its name at the same place.
  static constexpr const char* Names[] = {"system unknown", "95", "95 OSR2", "98", "98 SE", "ME",
                                          "NT", "2000", "XP", "2003", "Vista", "Win7"};
  std::string text = Names[static_cast<int>(osClass)];
  text += is64Bit ? " 64bit" : " 32bit";
  return osClass == TOSclass::OSunknown ? text : "Win " + text;
}

TSysInfoSources MachineSysInfoSources() {
  TSysInfoSources sources;
  sources.VersionQuery = UnameQuery;
  sources.Is64BitSystem = MachineIs64Bit;
  // A failed sysconf returns -1, which becomes 0 processors.
  sources.Processors = [] { return static_cast<int>(std::max(::sysconf(_SC_NPROCESSORS_ONLN), 0L)); };
  sources.TotalMemory = PhysicalMemory;
  sources.ComputerName = HostName;
  return sources;
}

TMySysInfo::TMySysInfo(TSysInfoSources sources)
    : versionQuery_(std::move(sources.VersionQuery)),
      is64Bit_(Ask(sources.Is64BitSystem)),
      screen_(Ask(sources.Screen)),
      processors_(std::max(Ask(sources.Processors), 0)),
      totalMemory_(Ask(sources.TotalMemory)),
      systemName_(Ask(sources.ComputerName).substr(0, MaxComputerName)),
      systemDirectory_(SystemLibraryFolder),
      productId_(Ask(sources.ProductId)) {
  // Without an answer the class stays OSunknown and the version text empty. osClass_ must be set
  // before the display text is built from it.
  const auto version = Ask<std::optional<TOSVersionQuery>>(versionQuery_);
  if (version) {
    osClass_ = ClassifyOS(*version);
    osVersion_ = OSVersionText(*version);
  }
  osString_ = OSClassText(osClass_, is64Bit_);
}

bool TMySysInfo::IsNTSystem() const {
  const auto version = Ask<std::optional<TOSVersionQuery>>(versionQuery_);
  // A Unix answer counts as NT too.
  return version && version->Platform != TPlatform::Windows95Family;
}

TVersionInfo ReadProgramVersion(std::string_view fileVersion) {
  std::vector<std::int32_t> numbers;
  // The bound includes the size itself so that a trailing dot yields an empty part, which is
  // rejected: "1.2.3." is malformed, and so is an empty text.
  for (std::size_t start = 0; start <= fileVersion.size();) {
    const std::size_t dot = std::min(fileVersion.find('.', start), fileVersion.size());
    const auto number = VersionNumber(fileVersion.substr(start, dot - start));
    if (!number) return {};
    numbers.push_back(*number);
    start = dot + 1;
  }
  if (numbers.size() < 3 || numbers.size() > 4) return {};
  // A text of three parts gets Build 0.
  numbers.resize(4);
  TVersionInfo info{numbers[0], numbers[1], numbers[2], numbers[3], {}};
  // Only the text is limited to single digits; the numbers keep their full values, so 2.4.15 has
  // Release 15 and the text "2.49".
  info.Text = std::to_string(info.Major) + "." + std::to_string(std::min(info.Minor, 9)) +
              std::to_string(std::min(info.Release, 9));
  return info;
}

// Filled during program start, so initializers of globals in other source files must not rely on
// it.
const TVersionInfo GlobalVersionInfo = ReadProgramVersion(QV_PROGRAM_VERSION);

}  // namespace qv
