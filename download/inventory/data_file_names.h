#pragma once
// The names of the downloaded data files beyond the day and week files: keys of day and week
// files, brand pack, channel and line-up files. Characters are counted from 1 in the name
// without folder; a number or day that is not a decimal number reads as 0.
//   brand pack   "bps" NNNN "_" DDDDD ".dat"      number 4-7, day after the first "_"
//   channel file "cgf" CCC "_" DDDDD ".dat"       code 4-6, day 8-12
//   line-up file "line_" FF x GGG x DDDDD ".dat"  family 6-7 ("US", "CN"), group 9-11, day 13-17
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/listings/vd_file_names.h"

namespace qv {

// Package number times 100000 plus day: characters 3-10 of a day file.
std::int32_t GetVdFileKey(std::string_view FileName);
// Characters 3-12 of a week file.
std::int64_t GetNgFileKey(std::string_view FileName);
// The key texts (characters 3-10) of two day files are equal without regard to case.
bool SameVdFileKey(std::string_view A, std::string_view B);
// Characters first..first+count-1 of both names are equal without regard to case.
bool SameNameChars(std::string_view A, std::string_view B, std::size_t First, std::size_t Count);

int GetBpsFileNumber(std::string_view FileName);
TDateTime GetBpsFileDate(std::string_view FileName);
std::string GetCgfFileCode(std::string_view FileName);
TDateTime GetCgfFileDate(std::string_view FileName);
std::string GetLineFileFamily(std::string_view FileName);
int GetLineFileGroup(std::string_view FileName);
TDateTime GetLineFileDate(std::string_view FileName);

// A file mask with "*" (any run) and "?" (one character), matched without regard to case.
bool MatchesFileMask(std::string_view FileName, std::string_view Mask);

}  // namespace qv
