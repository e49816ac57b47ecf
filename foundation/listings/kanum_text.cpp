/*
 * Formats sign and magnitude apart, so -4711 gives "-0004711"; widening first keeps the lowest
 * value's magnitude representable.
 */
#include "foundation/listings/kanum_text.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

std::string KanumText(std::int32_t Kanum) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%s%07lld", Kanum < 0 ? "-" : "", std::llabs(static_cast<long long>(Kanum)));
  return digits;
}

}  // namespace qv
