#pragma once
// Failures of the object layer raised as exceptions, where the caller works with values rather
// than result codes (late-bound calls, conversions of values): the code, and for a failure the
// called object described, its source and description.
#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

namespace qv {

// "OLE error 80020006" style text for a code.
std::string OleErrorText(HRESULT code);

class EOleSysError : public std::runtime_error {
public:
  explicit EOleSysError(HRESULT code, const std::string& message = {})
      : std::runtime_error(message.empty() ? OleErrorText(code) : message), ErrorCode(code) {}
  HRESULT ErrorCode;
};

// The called object reported an exception (DISP_E_EXCEPTION with its description).
class EOleException : public EOleSysError {
public:
  EOleException(HRESULT code, std::string source, const std::string& description)
      : EOleSysError(code, description.empty() ? OleErrorText(code) : description),
        Source(std::move(source)) {}
  std::string Source;
};

// Raises EOleSysError for a failure code.
inline void OleCheck(HRESULT code) {
  if (FAILED(code)) throw EOleSysError(code);
}

}  // namespace qv
