// Feeds arbitrary bytes to the banner engine as its source list cmzSources.dat. The first byte
// picks the form: 0 the file as stored, enciphered; 1 the list's text, enciphered here so that
// the fuzzer reaches the sections and keys without having to find them through the cipher.
// The list is read, the places' addresses are worked out, and what the engine saves must read
// back as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/codecs/pc1.h"
#include "foundation/fuzz/fuzz_folder.h"
#include "shell/banners/comm_engine.h"

namespace {

void UseAddresses(qv::TCommEngine& engine) {
  for (const std::string* name : {&engine.PlaceFile, &engine.Banner1File, &engine.Banner2File, &engine.FullsizeFile,
                                  &engine.NewsFile}) {
    engine.GetSourceUrl(*name);
    engine.CachePath(*name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> file(data + 1, data + size);
  const auto key = qv::TCodePageBytes::FromText(qv::TCommEngine::DefaultSourcesKey);
  // The cipher takes no empty text.
  if (data[0] % 2 == 1 && !qv::PC1EncryptStream(file, key)) return 0;
  qv::fuzz::WriteRunFile(qv::TCommEngine::SourcesFileName,
                         {reinterpret_cast<const char*>(file.data()), file.size()});

  std::vector<std::string> read;
  {
    qv::TCommEngine engine;
    engine.TempFolder = qv::fuzz::RunFolder();
    engine.LoadSources();
    UseAddresses(engine);
    read = engine.Sources;
    // As a download hands a list over: saved, then read again.
    engine.NewSources = engine.Sources;
    engine.ApplyNewSources();
    UseAddresses(engine);
  }
  qv::TCommEngine again;
  again.TempFolder = qv::fuzz::RunFolder();
  again.LoadSources();
  if (again.Sources != read) std::abort();
  return 0;
}
