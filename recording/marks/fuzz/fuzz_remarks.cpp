// Feeds arbitrary bytes to the reader of remarks.dat as the unpacked content of the file (the
// first byte picks the container mode). The reader must never crash; what it loads must save
// and load again to the same marks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/codecs/compressor.h"
#include "recording/marks/remarks.h"

namespace {

// A folder of its own for the run, removed at the end.
struct TRunFolder {
  std::string path;
  ~TRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& Folder() {
  static const TRunFolder folder{[] {
    // Memory-backed where there is such a folder, so that the saves' flushes cost nothing.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qv-fuzz-remarks-XXXXXX" : "/tmp/qv-fuzz-remarks-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }()};
  return folder.path;
}

int Total(const qv::TRemarks& remarks) {
  return remarks.Favorites.GetCount() + remarks.Reminders.GetCount() + remarks.Recordings.GetCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> file(data + 1, data + size);
  qv::TCompressor().PackStream(file, static_cast<std::uint8_t>(data[0] % 5));
  const std::string name = Folder() + "/remarks.dat";
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  qv::TRemarks remarks;
  remarks.FileName = name;
  if (!remarks.Load()) {
    if (Total(remarks) != 0) std::abort();
    return 0;
  }
  remarks.FileName = Folder() + "/again.dat";
  if (!remarks.Save()) std::abort();
  qv::TRemarks again;
  if (!again.LoadFromFile(remarks.FileName) || Total(again) != Total(remarks) ||
      again.AlarmEnabled() != remarks.AlarmEnabled())
    std::abort();
  return 0;
}
