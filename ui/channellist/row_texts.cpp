/*
 * Formats a time shift; to_string supplies the minus sign, so only the plus is added.
 */
#include "ui/channellist/row_texts.h"

namespace qv {

std::string TimeZoneText(std::int16_t timeShift) {
  return (timeShift > 0 ? "GMT +" : "GMT ") + std::to_string(timeShift);
}

}  // namespace qv
