#pragma once
// Every recorder call of the task thread goes through CallRecorder: whatever a recorder throws
// stays inside and becomes the encapsulation error, so that one faulty kind cannot end the
// thread.
#include <cstdint>
#include <type_traits>

#include "recording/recorders/recorder_errors.h"

namespace qv {

template <class TCall>
std::int32_t CallRecorder(TCall&& Call) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<TCall>>) {
      Call();
      return 0;
    } else {
      return Call();
    }
  } catch (...) {
    return RecEncapsulationError;
  }
}

}  // namespace qv
