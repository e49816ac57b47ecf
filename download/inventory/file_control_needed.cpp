// The files of a server's index that the next download must fetch.
#include <algorithm>
#include <utility>
#include <unordered_set>

#include "download/inventory/data_file_names.h"
#include "download/inventory/file_control.h"
#include "download/inventory/name_sort.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// The key joins package number and day but leaves the revision out: "vd00139000a.dat" gives
// 139000. Week keys such as 9999939002 exceed 32 bits, hence the 64-bit type.
std::int64_t DayKey(const std::string& name, bool week) { return week ? GetNgFileKey(name) : GetVdFileKey(name); }
int Revision(const std::string& name, bool week) { return week ? GetNgFilePart(name) : GetVdFilePart(name); }

// By key, and of one key the highest revision first.
void SortByKey(std::vector<std::string>& files, bool week) {
  SortByNameKey(files, [week](const std::string& name) { return std::pair(DayKey(name, week), -Revision(name, week)); });
}

bool ContainsCode(const std::vector<std::string>& codes, const std::string& code) {
  return std::any_of(codes.begin(), codes.end(), [&](const std::string& c) { return SameTextAscii(c, code); });
}

// A missing local file counts as day 0, so an index file with a readable date is newer than it.
TDateTime DateOrZero(const std::string& name) { return name.empty() ? 0 : TFileControl::GetFileDate(name); }

}  // namespace

// The last local file of the key (the lists are sorted by key); empty when there is none.
std::string TFileControl::LocalDayFile(const std::vector<std::string>& list, std::int64_t key, bool week) const {
  // The binary search relies on ascending keys, which BuildNeededFiles ensures by sorting both
  // lists first; end is the first name with a greater key.
  const auto end = std::partition_point(list.begin(), list.end(),
                                        [&](const std::string& name) { return DayKey(name, week) <= key; });
  // The test against begin must come first, since an empty list or a key below the first one
  // leaves no name before end.
  if (end == list.begin() || DayKey(*(end - 1), week) != key) return {};
  return *(end - 1);
}

// A line-up file of the index is needed when it is newer than the local file of its own
// group; with "every group" asked for, each group compares with its own local file.
void TFileControl::NeedLineFile(const std::string& Name, int Kind, int Number) {
  const int divisor = Kind == LineKindUS ? 500 : 7;
  const int group = GetLineFileGroup(Name);
  // Number 0 admits every group; otherwise the division picks one, so postal code 550 admits only
  // group 1.
  if (Number != 0 && group != Number / divisor) return;
  // When every group is asked for, the group is turned back into a number that divides to it
  // again: US group 12 gives 6000, and 6000 / 500 is 12.
  const std::string local = LocalLineFile(Kind, Number != 0 ? Number : group * divisor);
  if (GetLineFileDate(Name) > DateOrZero(local)) NeededFiles.push_back(Name);
}

void TFileControl::BuildNeededFiles(const TFileLoadMask& Mask) {
  std::vector<std::string> days, weeks, channels;
  // Starts with the local pack, so that a pack of the index must be strictly newer to replace it,
  // and an unchanged name at the end means nothing to fetch.
  std::string bestBrandPack = BrandPackFile;
  // NeedLineFile appends to NeededFiles during the loop, so the old result must go first.
  NeededFiles.clear();
  SortByKey(VdFiles, false);
  SortByKey(NgFiles, true);
  // One look-up per name, however many channels are wanted.
  const std::unordered_set<std::int32_t> wantedNumbers(WantedNumbers.begin(), WantedNumbers.end());
  auto wanted = [&](int number) { return wantedNumbers.contains(number); };
  auto newerThanLocal = [&](const std::string& name, bool week) {
    const std::string local = LocalDayFile(week ? NgFiles : VdFiles, DayKey(name, week), week);
    return local.empty() || Revision(local, week) < Revision(name, week);
  };

  for (const std::string& name : ServerFiles) {
    const std::uint8_t kind = GetFileKind(name);
    if (Mask.Kind != 0 && Mask.Kind != kind) continue;
    switch (kind) {
      case FileKindDay: {
        const TDateTime day = GetVdFileDate(name);
        if (day < FirstWantedDay || day > LastWantedDay || !wanted(GetVdFileNumber(name))) break;
        if (newerThanLocal(name, false)) days.push_back(name);
        break;
      }
      case FileKindWeek: {
        const TDateTime day = GetNgFileDate(name);
        // A week file bears its first day, so one dated before FirstWantedDay can still reach into
        // the wanted range.
        if (FirstWantedDay - 7 > day || day > LastWantedDay || !wanted(GetNgFileNumber(name))) break;
        if (newerThanLocal(name, true)) weeks.push_back(name);
        break;
      }
      case FileKindBrandPack:
        if (GetBpsFileNumber(name) == BrandPackNumber && GetBpsFileDate(name) > DateOrZero(bestBrandPack))
          bestBrandPack = name;
        break;
      case FileKindChannel:
        if (ContainsCode(ChannelFileCodes, GetCgfFileCode(name))) channels.push_back(name);
        break;
      case FileKindLineUp:
        if (SameTextAscii(GetLineFileFamily(name), "US") && Mask.PostalCode >= 0)
          NeedLineFile(name, LineKindUS, Mask.PostalCode);
        if (SameTextAscii(GetLineFileFamily(name), "CN") && Mask.LineGroupNumber >= 0)
          NeedLineFile(name, LineKindCN, Mask.LineGroupNumber);
        break;
      default: break;
    }
  }

  for (std::vector<std::string>* list : {&days, &weeks})
    SortByNameKey(*list, [](const std::string& name) { return GetFileDate(name); });
  NeededFiles.insert(NeededFiles.end(), days.begin(), days.end());
  NeededFiles.insert(NeededFiles.end(), weeks.begin(), weeks.end());
  // Line-up files already stand in the list, with day and week files behind them; the brand pack
  // goes in front, and the channel files then go in front of it.
  if (bestBrandPack != BrandPackFile) NeededFiles.insert(NeededFiles.begin(), bestBrandPack);
  // Ascending order turns into descending because each name is inserted at the front: ABC, then
  // DEF, ends as DEF, ABC.
  SortNamesWithoutCase(channels);
  for (const std::string& name : channels) {
    const std::string code = GetCgfFileCode(name);
    if (GetCgfFileDate(name) > DateOrZero(LocalChannelFile(code))) NeededFiles.insert(NeededFiles.begin(), name);
  }
}

}  // namespace qv
