#pragma once
// Texts of the channel rows that are more than a field.
#include <cstdint>
#include <string>

namespace qv {

// "GMT +2", "GMT 0", "GMT -1".
std::string TimeZoneText(std::int16_t timeShift);

}  // namespace qv
