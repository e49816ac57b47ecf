#pragma once
// Lengths as the stored forms keep them: in a signed 32-bit field. A writer checks each one, so
// that it never stores a wrapped length in front of data that is longer.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace qv {

// The length for its field; std::length_error ("<what> too large to store") when it does not fit.
inline std::int32_t StoredLength(std::size_t length, const char* what) {
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error(std::string(what) + " too large to store");
  return static_cast<std::int32_t>(length);
}

}  // namespace qv
