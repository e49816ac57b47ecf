#pragma once
// The published PC1 stream cipher, 128-bit key version, with its cipher bytes carried as a
// "letter text": each byte becomes two letters, "a" + high nibble and "a" + low nibble, so the
// text holds only a..p and fits settings files, XML attributes and download requests.
//
// Keys are bytes in the stored code page (TCodePageBytes::FromText converts a text), data are
// byte strings; a key has 1 to 16 bytes. Every call owns its cipher state.
#include "platform/core/code_page_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Replaces stream by the letter text of its enciphered bytes. False (stream untouched) for an
// empty stream or a key of 0 or more than 16 bytes.
bool PC1EncryptStream(std::vector<std::uint8_t>& stream, const TCodePageBytes& key);
// Replaces the letter text in stream by the deciphered bytes: one per letter pair, a letter
// outside a..p counts as 0, an odd last letter is ignored. False under the same conditions.
bool PC1DecryptStream(std::vector<std::uint8_t>& stream, const TCodePageBytes& key);

// The string forms; an empty result when the stream form fails.
std::string PC1EncryptString(const std::string& text, const TCodePageBytes& key);
std::string PC1DecryptString(const std::string& text, const TCodePageBytes& key);

}  // namespace qv
