/*
 * Maps virtual-key codes to search characters by plain range checks.
 */
#include "options/channels/search_keys.h"

namespace qv {
namespace {

constexpr int VK_NUMPAD0 = 96, VK_NUMPAD9 = 105;

}  // namespace

std::optional<char> SearchCharOfKey(int Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return static_cast<char>(Key);
  // Code 97 gives '0' + (97 - 96), which is '1'.
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char>('0' + (Key - VK_NUMPAD0));
  return std::nullopt;
}

}  // namespace qv
