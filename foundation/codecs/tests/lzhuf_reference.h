#pragma once
// Test oracle only: a line-by-line transcription of the published public-domain LZHUF.C
// (Yoshizaki/Okumura, 1988/89) with its file I/O replaced by memory. The product never uses it;
// tests compare the product's bit streams with it.
#include <cstdint>
#include <vector>

namespace qv::lzhuf_reference {

// The bit stream of the published Encode for data (without its 4-byte size prefix).
std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& data);
// The published Decode of size bytes from bits; input past the end reads as zero bits.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& bits, std::uint32_t size);

}  // namespace qv::lzhuf_reference
