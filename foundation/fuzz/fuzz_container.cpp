// Any bytes given to the container readers end in a result code, false or one of the
// documented exceptions. The first byte picks a password, so masked bodies are reached too.
#include <cstddef>
#include <cstdint>

#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto password = qv::TCodePageBytes::FromBytes(data[0] & 1 ? "geheim" : "");
  const qv::TCompressor::TBytes input(data + 1, data + size);
  try {
    auto stream = input;
    std::uint8_t level = 0;
    qv::TCompressor().UnpackStreamEx(stream, level, password);
  } catch (const qv::ELzrw1Exception&) {
  } catch (const qv::EReadError&) {
  }
  auto legacy = input;
  qv::TCompressor().UnpackLegacyStream(legacy);
  return 0;
}
