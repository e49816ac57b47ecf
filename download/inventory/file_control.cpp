/*
 * Keeps the inventory of the downloaded data files on disk. Rescan lists each folder, keeps the
 * current files in one list per kind and moves expired or superseded names to OldFiles, which
 * RejectOldFiles later deletes. The scans depend on sorted names, where revisions of the same item
 * stand side by side with the latest at the end. Folders, KeepDays and BrandPackNumber have to be
 * set before Rescan, and the look-ups by kind or code answer from the lists of the last scan.
 */
#include "download/inventory/file_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "download/inventory/data_file_names.h"
#include "download/inventory/name_sort.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/registry_values.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Stands for "no day found yet" while the smallest day is sought; larger than any five-digit day.
constexpr TDateTime NoDayMarker = 4294967295.0;

struct TKindMask {
  const char* mask;
  std::uint8_t kind;
};
// The prefixes differ, so a name matches one entry at most and the order does not matter.
constexpr TKindMask KindMasks[] = {{"line_*.dat", FileKindLineUp},  {"vd*.dat", FileKindDay},
                                   {"ng*.dat", FileKindWeek},       {"cgf*_*.dat", FileKindChannel},
                                   {"bps*_*.dat", FileKindBrandPack}};

bool NameLess(const std::string& a, const std::string& b) { return LowerCaseAscii(a) < LowerCaseAscii(b); }

void SortNames(std::vector<std::string>& names) { SortNamesWithoutCase(names); }

// The regular files of folder whose names match mask, sorted; their sizes added to bytes.
std::vector<std::string> ScanFolder(const std::string& folder, const std::string& mask, std::int64_t* bytes = nullptr) {
  std::vector<std::string> names;
  std::error_code error;
  if (folder.empty()) return names;
  // With the error code a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    const std::string name = entry.path().filename().string();
    if (!MatchesFileMask(name, mask)) continue;
    names.push_back(name);
    if (bytes) *bytes += static_cast<std::int64_t>(entry.file_size(ignored));
  }
  SortNames(names);
  return names;
}

}  // namespace

// The floor cuts off the time of day, leaving a whole local day that can be compared with the days
// in file names.
TDateTime InventoryToday() { return std::floor(ConvertUtcToLocal(NowUtc())); }

// What differs between day and week files in ScanDayKind. The reference members point at the
// fields of TFileControl, so the scan writes its results straight into them.
struct TFileControl::TDayScan {
  std::vector<std::string>& files;
  const char* mask;
  std::int64_t& bytes;
  TDateTime& firstDay;
  TDateTime& lastDay;
  TDateTime (*date)(std::string_view);
  std::size_t keyLength;  // the key text from character 3 on
  int keptDays;           // days a file is kept beyond KeepDays
  int lastDays;           // days a file covers beyond its date
};

TFileControl::TFileControl() : FirstWantedDay(InventoryToday()), LastWantedDay(InventoryToday() + 30) {}

std::uint8_t TFileControl::GetFileKind(const std::string& FileName) {
  const std::string_view name = DataFileNamePart(FileName);
  for (const TKindMask& entry : KindMasks)
    if (MatchesFileMask(name, entry.mask)) return entry.kind;
  return FileKindUnknown;
}

std::string TFileControl::GetFileFolder(const std::string& FileName) const {
  switch (GetFileKind(FileName)) {
    case FileKindLineUp: return LineFolder;
    case FileKindDay:
    case FileKindWeek: return DataFolder;
    case FileKindChannel: return ChannelFileFolder;
    case FileKindBrandPack: return BrandPackFolder;
    default: return {};
  }
}

TDateTime TFileControl::GetFileDate(const std::string& FileName) {
  switch (GetFileKind(FileName)) {
    case FileKindLineUp: return GetLineFileDate(FileName);
    case FileKindDay: return GetVdFileDate(FileName);
    case FileKindWeek: return GetNgFileDate(FileName);
    case FileKindChannel: return GetCgfFileDate(FileName);
    case FileKindBrandPack: return GetBpsFileDate(FileName);
    default: return 0;
  }
}

std::string TFileControl::GetBrandPackFileName() const { return AddTrailingBackslash(BrandPackFolder) + BrandPackFile; }

TDateTime TFileControl::GetFirstDataDate() const {
  // 0 means no files of that kind, so the minimum is taken only when both are set; otherwise 0
  // would win over a real day.
  if (VdFirstDay > 0 && NgFirstDay > 0) return std::min(VdFirstDay, NgFirstDay);
  return VdFirstDay > 0 ? VdFirstDay : (NgFirstDay > 0 ? NgFirstDay : 0);
}

TDateTime TFileControl::GetLastDataDate() const {
  if (VdLastDay > 0 && NgLastDay > 0) return std::max(VdLastDay, NgLastDay);
  return VdLastDay > 0 ? VdLastDay : (NgLastDay > 0 ? NgLastDay : 0);
}

// The scans append to OldFiles, so it has to be emptied first or names from the previous run would
// stay in it.
void TFileControl::Rescan() {
  OldFiles.clear();
  NeededFiles.clear();
  ScanVdFiles();
  ScanNgFiles();
  ScanCgfFiles();
  ScanLineFiles();
  ScanBrandPackFiles();
}

// Shifts the later entries down by one; callers walk from the end so that the indexes still to
// visit stay valid.
void TFileControl::Reject(std::vector<std::string>& list, std::size_t index) {
  OldFiles.push_back(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

void TFileControl::ScanDayKind(const TDayScan& scan) {
  scan.firstDay = 0;
  scan.lastDay = 0;
  scan.bytes = 0;
  // The sizes are added up before files are rejected, so the byte totals include names that move
  // to OldFiles below.
  scan.files = ScanFolder(DataFolder, scan.mask, &scan.bytes);
  if (!scan.files.empty()) {
    scan.firstDay = NoDayMarker;
    // With today 45000 and KeepDays 14, day files dated before 44986 go, and week files, kept 7
    // days longer, before 44979. A file dated exactly on the limit stays.
    const TDateTime oldBefore = InventoryToday() - KeepDays - scan.keptDays;
    for (std::size_t i = scan.files.size(); i-- > 0;) {
      const TDateTime day = scan.date(scan.files[i]);
      if (oldBefore > day) {
        Reject(scan.files, i);
        continue;
      }
      scan.lastDay = std::max(scan.lastDay, day);
      scan.firstDay = std::min(scan.firstDay, day);
    }
    // Every file was too old: both days return to 0, which GetFirstDataDate and GetLastDataDate
    // take as no data.
    if (scan.firstDay == NoDayMarker) {
      scan.firstDay = 0;
      scan.lastDay = 0;
    } else {
      scan.lastDay += scan.lastDays;
    }
    // Of several revisions of one package and day the one that sorts last stays.
    for (std::size_t i = scan.files.size(); i-- > 1;)
      if (SameNameChars(scan.files[i - 1], scan.files[i], 3, scan.keyLength)) Reject(scan.files, i - 1);
  }
  TotalBytes = VdBytes + NgBytes;
}

void TFileControl::ScanVdFiles() { ScanDayKind({VdFiles, "vd*.dat", VdBytes, VdFirstDay, VdLastDay, GetVdFileDate, 8, 0, 0}); }

void TFileControl::ScanNgFiles() {
  // A week file stays for the seven days it covers; its last day is six days after its date.
  ScanDayKind({NgFiles, "ng*.dat", NgBytes, NgFirstDay, NgLastDay, GetNgFileDate, 10, 7, 6});
}

void TFileControl::ScanCgfFiles() {
  CgfFiles = ScanFolder(ChannelFileFolder, "cgf*_*.dat");
  // Names sort by code and then by day, so of "cgfabc_40000.dat" and "cgfabc_40010.dat" the first
  // is rejected.
  for (std::size_t i = CgfFiles.size(); i-- > 1;)
    if (SameTextAscii(GetCgfFileCode(CgfFiles[i - 1]), GetCgfFileCode(CgfFiles[i]))) Reject(CgfFiles, i - 1);
}

void TFileControl::ScanLineFiles() {
  LineFiles = ScanFolder(LineFolder, "line_*.dat");
  // The first 12 characters cover the family and the group; what follows is the day, so the latest
  // file of each group stays.
  for (std::size_t i = LineFiles.size(); i-- > 1;)
    if (LineFiles[i - 1].substr(0, 12) == LineFiles[i].substr(0, 12)) Reject(LineFiles, i - 1);
}

void TFileControl::ScanBrandPackFiles() {
  BrandPackFile.clear();
  char mask[32];
  // Only packs with the current number are listed; files of other numbers are neither used nor put
  // into OldFiles.
  std::snprintf(mask, sizeof mask, "bps%04d_*.dat", BrandPackNumber);
  BrandPackFiles = ScanFolder(BrandPackFolder, mask);
  if (BrandPackFiles.empty()) return;
  // The names differ only from the day on, so the last one is the newest. The older ones go to
  // OldFiles but also remain in BrandPackFiles.
  BrandPackFile = BrandPackFiles.back();
  OldFiles.insert(OldFiles.end(), BrandPackFiles.begin(), BrandPackFiles.end() - 1);
}

// The kind selects the family, and integer division turns the number into the group that holds it:
// number 1234 lies in US group 2 (1234 / 500), number 20 in CN group 2 (20 / 7). Kinds outside
// both ranges, or a group without a file, give an empty name.
std::string TFileControl::LocalLineFile(int Kind, int Number) const {
  const char* family = nullptr;
  int group = 0;
  if (Kind >= LineKindUS && Kind <= 398) {
    family = "US";
    group = Number / 500;
  } else if (Kind >= LineKindCN && Kind < LineKindUS) {
    family = "CN";
    group = Number / 7;
  } else {
    return {};
  }
  for (const std::string& name : LineFiles)
    if (SameTextAscii(GetLineFileFamily(name), family) && GetLineFileGroup(name) == group) return name;
  return {};
}

std::string TFileControl::GetDataFilePath(int Kind, int Number) const {
  const std::string name = LocalLineFile(Kind, Number);
  return name.empty() ? std::string() : AddTrailingBackslash(LineFolder) + name;
}

// Compares the names itself, so the result does not depend on the order of CgfFiles; empty when no
// file has the code.
std::string TFileControl::LocalChannelFile(const std::string& Code) const {
  std::string newest;
  for (const std::string& name : CgfFiles)
    if (SameTextAscii(GetCgfFileCode(name), Code) && (newest.empty() || NameLess(newest, name))) newest = name;
  return newest;
}

// Expects bare names: the folder is put in front of whatever the entry holds, so a list must not
// be expanded twice.
void TFileControl::ExpandFileNames(std::vector<std::string>& List) const {
  for (std::string& name : List) name = AddTrailingBackslash(GetFileFolder(name)) + name;
}

std::vector<std::string> TFileControl::GetChannelFiles() const {
  std::vector<std::string> files = CgfFiles;
  ExpandFileNames(files);
  return files;
}

void TFileControl::SetServerFiles(const std::vector<std::string>& List) {
  ServerFiles = List;
  SortNames(ServerFiles);
}

bool TFileControl::RejectOldFiles() {
  bool result = false;
  for (const std::string& name : OldFiles) {
    // With the error code a file that cannot be deleted does not stop the loop. OldFiles keeps its
    // names until the next Rescan.
    std::error_code error;
    result = std::filesystem::remove(AddTrailingBackslash(GetFileFolder(name)) + name, error);
  }
  return result;
}

double TFileControl::KeepDaysSetting(int MaxKeepDays) {
  // The upper bound is raised to at least 1 because std::clamp requires bounds in order: a
  // MaxKeepDays of 0 gives 1 day. Without a registry value the result is 14.
  if (const std::optional<std::int32_t> days = ReadRegistryInteger(HKEY_LOCAL_MACHINE, GlobalRegistryKey, DeleteOldFilesValue))
    return std::clamp(*days, 1, std::max(1, MaxKeepDays));
  return 14.0;
}

}  // namespace qv
