// Any bytes given to the HZL decoder end in its output or one of its exceptions.
#include <cstddef>
#include <cstdint>

#include "foundation/codecs/lzh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  try {
    qv::TLzrw().Decompress({data, size}, out);
  } catch (const qv::ELzrw1Exception&) {
  }
  return 0;
}
