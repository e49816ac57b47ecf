/*
 * Writes the message as one error line, with the current UTC time converted to local time for the
 * reader.
 */
#include "shell/startwin/application_error_log.h"

#include "foundation/support/log.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"

namespace qv {

void LogApplicationError(const std::string& Message) {
  WriteLog(LogError, "application error on " + DateTimeText(ConvertUtcToLocal(NowUtc())) + " " + Message);
}

}  // namespace qv
