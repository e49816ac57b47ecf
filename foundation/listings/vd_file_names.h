#pragma once
// The names of the day files ("vd" NNN DDDDD r ".dat": channel, day number, revision letter)
// and of the seven-day files ("ng" NNNNN DDDDD r ".dat"). Characters are counted from 1 in the
// name without folder; a folder in front is stripped first. A number or day that is not a
// decimal number reads as 0; a missing revision letter as -1.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/listings/tv_dat.h"

namespace qv {

// The name without its folder.
std::string_view DataFileNamePart(std::string_view FileName);
// Characters First..First+Count-1 of the name part as a decimal number; 0 unless they are all
// there and all digits.
std::int64_t FileNameDecimal(std::string_view FileName, std::size_t First, std::size_t Count);

TDateTime GetVdFileDate(std::string_view FileName);  // characters 6-10
int GetVdFileNumber(std::string_view FileName);      // characters 3-5, the channel
int GetVdFilePart(std::string_view FileName);        // character 11 minus 'a', the revision
int GetNgFileNumber(std::string_view FileName);      // characters 3-7, the channel
TDateTime GetNgFileDate(std::string_view FileName);  // characters 8-12, the first of seven days
int GetNgFilePart(std::string_view FileName);        // character 13 minus 'a', the revision

// The names the routines above take apart; revision 0 is the letter "a".
std::string MakeVdFileName(int Channel, int Day, int Revision);
std::string MakeNgFileName(int Channel, int FirstDay, int Revision);

}  // namespace qv
