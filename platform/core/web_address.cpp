/*
 * Recognises web addresses by their beginning alone; nothing after the prefix is checked.
 */
#include "platform/core/web_address.h"

#include "platform/core/text.h"

namespace qv {
namespace {

bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  // Only text is lowered, so prefix must be given in lower case. A text shorter than prefix
  // compares unequal.
  return LowerCaseAscii(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool HasWebScheme(std::string_view address) {
  return StartsWithAnyCase(address, "http://") || StartsWithAnyCase(address, "https://");
}

bool IsWebAddress(std::string_view address) { return HasWebScheme(address) || StartsWithAnyCase(address, "www."); }

std::string WithWebScheme(const std::string& address) {
  return StartsWithAnyCase(address, "www.") ? "http://" + address : address;
}

}  // namespace qv
