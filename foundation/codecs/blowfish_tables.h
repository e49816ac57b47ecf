#pragma once
// The published Blowfish initial values (hexadecimal digits of pi).
#include <array>
#include <cstdint>

namespace qv {

// 18 published P-words and 16 further ones for up to 32 rounds.
extern const std::array<std::uint32_t, 34> BlowfishInitialP;
// The four S-boxes, one after the other.
extern const std::array<std::uint32_t, 1024> BlowfishInitialS;

}  // namespace qv
