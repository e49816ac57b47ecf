/*
 * Turns GUIDs into braced text and back; reading goes through ParseGuid and both ways of writing
 * go through GuidToString.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace qv {

std::string GuidToString(const GUID& guid) {
  // 38 characters of text plus the terminator, the same 39 that StringFromGUID2 demands and
  // returns.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

int StringFromGUID2(const GUID& guid, char16_t* buffer, int size) {
  if (buffer == nullptr || size < 39) return 0;
  const std::string text = GuidToString(guid);
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = static_cast<char16_t>(text[i]);
  buffer[text.size()] = u'\0';
  return 39;
}

HRESULT IIDFromString(std::string_view text, IID* iid) {
  if (iid == nullptr) return E_INVALIDARG;
  // A text that does not parse leaves *iid as it was.
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) return E_INVALIDARG;
  *iid = *guid;
  return S_OK;
}

}  // namespace qv
