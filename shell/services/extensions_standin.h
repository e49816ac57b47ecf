#pragma once
// The channel web links (GlobalExtensions) until their own land: the file they come from and
// whether it was read.
#include <filesystem>
#include <string>

namespace qv::standin {

class TExtensions {
public:
  std::string FileName;
  bool Loaded = false;

  // Reads the file when it exists; false otherwise.
  bool Load() {
    std::error_code error;
    Loaded = std::filesystem::is_regular_file(FileName, error);
    return Loaded;
  }
};

}  // namespace qv::standin
