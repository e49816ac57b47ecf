#pragma once
// The folder of a fuzz program's run for the files its reader is given: memory-backed where
// there is such a folder, so that the saves' flushes cost nothing, and removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qv::fuzz {

inline const std::string& RunFolder() {
  struct TRunFolder {
    std::string path;
    ~TRunFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const TRunFolder folder{[] {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qv-fuzz-XXXXXX" : "/tmp/qv-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }()};
  return folder.path;
}

// The file of that name in the run's folder, holding the bytes; its path.
inline std::string WriteRunFile(const std::string& name, std::string_view bytes) {
  const std::string path = RunFolder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace qv::fuzz
