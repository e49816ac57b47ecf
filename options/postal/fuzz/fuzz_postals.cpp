// Feeds arbitrary bytes to the postal-file reader. The first byte picks the form: 0 a whole
// postal file; 1 the records of one, packed here so that the fuzzer reaches the regions,
// head-ends and line-up blocks without having to find a sound compressed stream. The look-ups
// then run over whatever the reader kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> rest(data + 1, data + size);
  if (data[0] % 2 == 1) rest = qv::PackPostalFile(std::move(rest));
  qv::TPostals postals;
  postals.LoadFromFileBytes(std::move(rest));
  for (int i = 0; i < postals.ZipRegions.Count(); ++i) {
    postals.SelectRegion(postals.ZipRegions[i].Code);
    for (const qv::THeadEnd* headEnd : postals.Selection)
      for (std::uint8_t kind = 0; kind <= 9; ++kind) {
        std::int32_t id = 0;
        double position = 0;
        const int count = headEnd->EntryCount(kind);
        if (count > 0) headEnd->GetEntry(kind, count - 1, id, position);
        headEnd->ContainsChannel(kind, id);
      }
  }
  return 0;
}
