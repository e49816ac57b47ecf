#pragma once
// Writes a brand pack file, for the tests and the demo data server: the pictures, optionally
// the key record, and the data block of every field and server under the pack's Key.
#include <cstdint>
#include <vector>

#include "download/inventory/brandpack.h"

namespace qv {

struct TBrandpackForm {
  bool Scrambled = true;       // scramble flag 1: the data block is enciphered under Key
  bool WithKeyRecord = false;  // the pack names its own key (record 60000)
};

// Raises std::invalid_argument when Key does not have TBrandpack::KeyLength characters.
std::vector<std::uint8_t> WriteBrandpack(const TBrandpack& Pack, const TBrandpackForm& Form);

}  // namespace qv
