/*
 * Writes a result code as eight hexadecimal digits, sign bit included.
 */
#include "platform/com/ole_error.h"

#include <cstdio>

namespace qv {

std::string OleErrorText(HRESULT code) {
  char text[32];
  std::snprintf(text, sizeof text, "OLE error %08X", static_cast<unsigned>(code));
  return text;
}

}  // namespace qv
