/*
 * Reads channel, day and revision out of data file names by fixed character positions and builds
 * such names. The readers go through DecimalAt or LetterAt, which strip the folder and answer 0 or
 * -1 when the characters are missing or of the wrong kind. Prefix and extension are not tested, so
 * the caller must pick the reader that fits the name.
 */
#include "foundation/listings/vd_file_names.h"

#include <cstdio>

namespace qv {
namespace {

int DecimalAt(std::string_view fileName, std::size_t first, std::size_t count) {
  return static_cast<int>(FileNameDecimal(fileName, first, count));
}

int LetterAt(std::string_view fileName, std::size_t position) {
  const std::string_view name = DataFileNamePart(fileName);
  if (name.size() < position) return -1;
  char c = name[position - 1];
  // Upper case counts the same, so "B" and "b" both give 1.
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return c >= 'a' && c <= 'z' ? c - 'a' : -1;
}

char RevisionLetter(int revision) { return static_cast<char>('a' + (revision < 0 || revision > 25 ? 0 : revision)); }

}  // namespace

std::string_view DataFileNamePart(std::string_view FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  return slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
}

std::int64_t FileNameDecimal(std::string_view FileName, std::size_t First, std::size_t Count) {
  const std::string_view name = DataFileNamePart(FileName);
  // First is tested before First - 1 is formed, which would wrap at 0. Eighteen digits fit in 64
  // bits, so the sum cannot overflow.
  if (First < 1 || name.size() < First - 1 + Count || Count > 18) return 0;
  std::int64_t value = 0;
  for (const char c : name.substr(First - 1, Count)) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

TDateTime GetVdFileDate(std::string_view FileName) { return DecimalAt(FileName, 6, 5); }
int GetVdFileNumber(std::string_view FileName) { return DecimalAt(FileName, 3, 3); }
int GetVdFilePart(std::string_view FileName) { return LetterAt(FileName, 11); }
int GetNgFileNumber(std::string_view FileName) { return DecimalAt(FileName, 3, 5); }
TDateTime GetNgFileDate(std::string_view FileName) { return DecimalAt(FileName, 8, 5); }
int GetNgFilePart(std::string_view FileName) { return LetterAt(FileName, 13); }

std::string MakeVdFileName(int Channel, int Day, int Revision) {
  char name[32];
  // The remainders keep non-negative numbers within their fields: channel 1234, day 46000 and
  // revision 1 give vd23446000b.dat.
  std::snprintf(name, sizeof name, "vd%03d%05d%c.dat", Channel % 1000, Day % 100000, RevisionLetter(Revision));
  return name;
}

std::string MakeNgFileName(int Channel, int FirstDay, int Revision) {
  char name[32];
  std::snprintf(name, sizeof name, "ng%05d%05d%c.dat", Channel % 100000, FirstDay % 100000, RevisionLetter(Revision));
  return name;
}

}  // namespace qv
