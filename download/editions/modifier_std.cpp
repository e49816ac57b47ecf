/*
 * Sets up the standard edition and lowers MaxKeepDays from 45 to 14.
 */
#include "download/editions/modifier_std.h"

namespace qv {

TModifierStd::TModifierStd() {
  SetEdition(0, "standard");
  MaxKeepDays = 14;
}

}  // namespace qv
