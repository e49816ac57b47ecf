/*
 * Takes numbers, codes and days out of data file names by character position and matches names
 * against masks. Positions count from 1 in the name without its folder, and a name too short for a
 * text part yields an empty text.
 */
#include "download/inventory/data_file_names.h"

#include "platform/core/text.h"

namespace qv {
namespace {

// Turns the 1-based position into an index; a name that ends early gives the characters it has.
std::string_view CharsAt(std::string_view fileName, std::size_t first, std::size_t count) {
  const std::string_view name = DataFileNamePart(fileName);
  if (name.size() < first) return {};
  return name.substr(first - 1, count);
}

// Compares exactly, so MatchesFileMask lowers both sides first. A star tries each possible run,
// starting with the empty one: "vd*.dat" also matches "vd.dat".
bool MaskMatch(std::string_view name, std::string_view mask) {
  if (mask.empty()) return name.empty();
  if (mask.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
      if (MaskMatch(name.substr(skip), mask.substr(1))) return true;
    return false;
  }
  if (name.empty() || (mask.front() != '?' && mask.front() != name.front())) return false;
  return MaskMatch(name.substr(1), mask.substr(1));
}

}  // namespace

// Eight digits fit 32 bits: "vd00140000.dat" gives 140000, package 1 and day 40000.
std::int32_t GetVdFileKey(std::string_view FileName) { return static_cast<std::int32_t>(FileNameDecimal(FileName, 3, 8)); }
// Ten digits can exceed 32 bits, hence the wider type.
std::int64_t GetNgFileKey(std::string_view FileName) { return FileNameDecimal(FileName, 3, 10); }

bool SameNameChars(std::string_view A, std::string_view B, std::size_t First, std::size_t Count) {
  return SameTextAscii(CharsAt(A, First, Count), CharsAt(B, First, Count));
}

bool SameVdFileKey(std::string_view A, std::string_view B) { return SameNameChars(A, B, 3, 8); }

int GetBpsFileNumber(std::string_view FileName) { return static_cast<int>(FileNameDecimal(FileName, 4, 4)); }

TDateTime GetBpsFileDate(std::string_view FileName) {
  const std::string_view name = DataFileNamePart(FileName);
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return 0;
  // Index to 1-based position is one step, past the underscore another: in "bps0012_40000.dat" the
  // underscore has index 7 and the day starts at character 9.
  return static_cast<TDateTime>(FileNameDecimal(name, underscore + 2, 5));
}

std::string GetCgfFileCode(std::string_view FileName) { return std::string(CharsAt(FileName, 4, 3)); }
TDateTime GetCgfFileDate(std::string_view FileName) { return static_cast<TDateTime>(FileNameDecimal(FileName, 8, 5)); }
std::string GetLineFileFamily(std::string_view FileName) { return std::string(CharsAt(FileName, 6, 2)); }
int GetLineFileGroup(std::string_view FileName) { return static_cast<int>(FileNameDecimal(FileName, 9, 3)); }
TDateTime GetLineFileDate(std::string_view FileName) { return static_cast<TDateTime>(FileNameDecimal(FileName, 13, 5)); }

bool MatchesFileMask(std::string_view FileName, std::string_view Mask) {
  return MaskMatch(LowerCaseAscii(FileName), LowerCaseAscii(Mask));
}

}  // namespace qv
