/*
 * Keeps one counter behind a function, usable even during static initialisation.
 */
#include "platform/com/unknown.h"

namespace qv {

std::atomic<long>& ModuleLockCount() {
  static std::atomic<long> count = 0;
  return count;
}

}  // namespace qv
