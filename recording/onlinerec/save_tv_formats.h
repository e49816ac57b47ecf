#pragma once
// The texts the online recording service's gateway reads and writes, and its service numbers.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/clock.h"

namespace qv {

// "2008-3-05 9:05": four-digit year, month and hour without a leading zero, two-digit day and
// minute.
std::string FormatGatewayDate(TDateTime Value);
// The seven-digit channel identifier with a blank before its fourth digit: "012 3456".
std::string FormatKanum(std::int32_t Kanum);
// An archive "StartDate" ("2008-03-05 09:05:00": year, month, day, hour and minute at fixed
// places, seconds ignored); nothing when a part is no number or no valid date or time.
std::optional<TDateTime> ParseArchiveDate(const std::string& Text);
// The program error code of a service number (0 stays 0; an unknown number is 281005001).
std::int32_t MapServiceError(std::int32_t ServiceNumber);

}  // namespace qv
