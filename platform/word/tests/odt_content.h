/*
 * Works from the local headers alone, so each must carry its member's real sizes; a file that
 * cannot be read and a name that is not found both give an empty string.
 */
#pragma once
// Reads a member of an OpenDocument file (a zip archive) back for the tests: the local headers
// are walked and the member inflated with zlib.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace qv::test {

inline std::string OdtMember(const std::string& Path, const std::string& Name) {
  std::ifstream in(Path, std::ios::binary);
  const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return std::uint32_t(std::uint8_t(zip[at])) | std::uint32_t(std::uint8_t(zip[at + 1])) << 8; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  std::size_t at = 0;
  // The bound keeps the 30-byte fixed header in range; the walk ends at the first record with
  // another signature, such as the central directory.
  while (at + 30 <= zip.size() && u32(at) == 0x04034b50) {
    const std::uint32_t method = u16(at + 8), packed = u32(at + 18), size = u32(at + 22);
    const std::uint32_t nameLength = u16(at + 26), extraLength = u16(at + 28);
    const std::string name = zip.substr(at + 30, nameLength);
    // A header at 0 with an 8-byte name and no extra field puts the data at 38.
    const std::size_t data = at + 30 + nameLength + extraLength;
    if (name == Name) {
      if (method == 0) return zip.substr(data, size);
      std::string out(size, '\0');
      z_stream stream{};
      // Negative window bits select raw deflate, as zip members carry no zlib header.
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
      stream.avail_in = packed;
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = size;
      inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
      return out;
    }
    at = data + packed;
  }
  return {};
}

}  // namespace qv::test
