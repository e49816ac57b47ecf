#pragma once
// What a data server does to a file before it sends it: n filler bytes and the byte n after
// the data, then every 8-byte block enciphered. The program itself only deciphers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/codecs/blowfish.h"

namespace qv {

// Pads `data` to `blocks` whole blocks; a non-zero `tail` replaces the filler count, to build
// damaged streams.
inline std::vector<std::uint8_t> BlowfishSenderStream(std::vector<std::uint8_t> data,
                                                      std::span<const std::uint8_t, 16> key,
                                                      std::size_t blocks, std::uint8_t tail = 0) {
  const std::size_t filler = blocks * 8 - data.size() - 1;
  data.resize(blocks * 8 - 1, 0xEE);
  data.push_back(tail ? tail : static_cast<std::uint8_t>(filler));
  TBlowfish cipher;
  cipher.BlowfishSetKey16(key);
  for (std::size_t at = 0; at < data.size(); at += 8) {
    auto word = [&](std::size_t from) {
      return static_cast<std::uint32_t>(data[from] | data[from + 1] << 8 | data[from + 2] << 16 |
                                        data[from + 3] << 24);
    };
    std::uint32_t left = word(at);
    std::uint32_t right = word(at + 4);
    cipher.BlowfishEncryptBlock(right, left);
    for (std::size_t k = 0; k < 4; ++k) {
      data[at + k] = static_cast<std::uint8_t>(left >> (8 * k));
      data[at + 4 + k] = static_cast<std::uint8_t>(right >> (8 * k));
    }
  }
  return data;
}

}  // namespace qv
