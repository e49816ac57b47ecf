#pragma once
// The start window's application exception handler: what escaped an event, timer or message
// handler becomes one error line in the log, and the program goes on.
#include <string>

namespace qv {

// Logs "application error on <now> <message>" with kind error.
void LogApplicationError(const std::string& Message);

}  // namespace qv
