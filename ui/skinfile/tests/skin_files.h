#pragma once
// Skins for the tests: made from a folder of pictures and a settings text as "qvdata make-skin"
// makes them, or record by record where a test needs a file the tool would never write.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/graphics/image_encoders.h"
#include "ui/skinfile/skin_file_writer.h"
#include "ui/skinfile/skin_folder.h"

namespace qv::test {

using TBytes = std::vector<std::uint8_t>;

inline void WriteBytes(const std::string& path, const TBytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture of one colour.
inline TPixelBuffer Plain(int width, int height, TBGRA colour = {40, 80, 120, 255}) {
  return TPixelBuffer(width, height, 24, colour);
}

// The skin file made from pictures (file name -> pixels) put into folder and a settings text.
inline TBytes MakeSkin(const std::string& folder, const std::map<std::string, TPixelBuffer>& pictures,
                       const std::string& settings, const TSkinFileHeader& header = {}) {
  for (const auto& [name, pixels] : pictures) WriteBytes(folder + "/" + name, EncodePng(pixels));
  return WriteSkinFile(header, settings, ReadSkinFolder(folder));
}

// Records in the skin file layout: type byte, signed 32-bit length, payload.
class TRecords {
public:
  TRecords& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  TRecords& Add(std::uint8_t type, const TBytes& payload, std::int32_t length = -1) {
    Byte(type);
    if (length < 0) length = static_cast<std::int32_t>(payload.size());
    for (int k = 0; k < 4; ++k) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * k)));
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    return *this;
  }
  TRecords& Text(std::uint8_t type, const std::string& text) { return Add(type, TBytes(text.begin(), text.end())); }
  template <class T>
  TRecords& Value(std::uint8_t type, const T& value) {
    TBytes payload(sizeof value);
    std::memcpy(payload.data(), &value, sizeof value);
    return Add(type, payload);
  }
  const TBytes& Bytes() const { return bytes_; }

private:
  TBytes bytes_;
};

}  // namespace qv::test
