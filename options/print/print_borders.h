#pragma once
// The print margins kept per window in winsettings.xml beside the window's position:
// settings/v<version>/windows/<form name>/printbrd with BrdLeft, BrdTop, BrdRight and BrdBottom,
// in millimetres.
#include <optional>
#include <string>

#include "foundation/support/sys_info.h"

namespace qv {

struct TPrintBorders {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TPrintBorders&, const TPrintBorders&) = default;
};

std::string PrintBordersPath(const TVersionInfo& Version, const std::string& FormName);
// The stored margins, each limited to 1..100 (a missing value reads as 0, so as 1); nothing
// without the element.
std::optional<TPrintBorders> LoadPrintBorders(const std::string& File, const TVersionInfo& Version,
                                              const std::string& FormName);
// Writes the margins, creating the element where missing; false (logged) when the file exists
// but could not be read whole, so that nothing stored in it is lost, or could not be written.
bool SavePrintBorders(const std::string& File, const TVersionInfo& Version, const std::string& FormName,
                      const TPrintBorders& Borders);

}  // namespace qv
