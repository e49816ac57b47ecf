#pragma once
// Dates written by the format texts of the language files: "d", "dd", "m", "mm", "yy" and
// "yyyy"; text in double or single quotes and every other character as it stands.
#include <string>

#include "foundation/listings/tv_dat.h"

namespace qv {

inline constexpr char ShortDateFormat[] = "dd.mm.yyyy";

std::string FormatDateText(TDateTime Date, const std::string& Format);

}  // namespace qv
