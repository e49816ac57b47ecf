// Feeds arbitrary bytes to the brand pack reader and its download check. The first byte picks
// the form: 0 a whole pack file, read under the edition's password; 1 the inner records of a
// data block, packed here (compressed, not enciphered) so that the fuzzer reaches the servers
// and fields without having to find a sound compressed stream. The reader may raise its
// exceptions but never crash, and the check's server test must take whatever servers and
// addresses a pack yields.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "download/editions/edition_defaults.h"
#include "download/inventory/brandpack.h"
#include "foundation/codecs/lzh.h"
#include "foundation/settings/wide_tag_items.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes PackOfInnerRecords(const TBytes& records) {
  TBytes block;
  qv::TLzrw().Compress(records, block);
  TBytes pack = {1, 0, 0, 0, 0};  // format 1, not scrambled
  qv::AppendWideTagItem(pack, qv::TBrandpack::TagDataBlock, block);
  return pack;
}

void Load(const TBytes& pack) {
  qv::TBrandpack brandpack;
  brandpack.Key = qv::DefaultBrandPackPassword;
  try {
    brandpack.LoadFromStream(pack);
  } catch (const std::exception&) {
  }
  qv::BrandpackServerFault(brandpack);
  qv::CheckDownloadedBrandpack(pack, qv::DefaultBrandPackPassword);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TBytes rest(data + 1, data + size);
  // The packer takes no empty content; an empty pack file is still read.
  if (data[0] % 2 == 1 && rest.empty()) return 0;
  Load(data[0] % 2 == 0 ? rest : PackOfInnerRecords(rest));
  return 0;
}
