#pragma once
// What the download window needs of the edition object for the index files: the index file's
// name and its 16-byte key. The key is a setting of the edition object rather than a value
// built into the reader; every edition starts from the same default, which the data servers'
// index files are made with.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

using TIndexKey = std::array<std::uint8_t, 16>;

inline constexpr TIndexKey DefaultIndexKey = {0x51, 0x56, 0x72, 0x2D, 0x49, 0x64, 0x78, 0x4B,
                                              0x65, 0x79, 0x2E, 0x9E, 0x37, 0x79, 0xB9, 0x01};

struct TIndexFileSetting {
  std::string FileName;
  // Without a key the index is read as a plain text list.
  std::optional<TIndexKey> Key = DefaultIndexKey;
};

class IEditionIndexFile {
public:
  // The index files are asked for by number from 0 until one comes with an empty FileName.
  virtual TIndexFileSetting GetIndexFile(int Index) const = 0;

protected:
  ~IEditionIndexFile() = default;
};

}  // namespace qv
