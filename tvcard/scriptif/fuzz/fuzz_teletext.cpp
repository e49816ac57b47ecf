// Feeds arbitrary bytes to the teletext decoding as the raw page a driver hands over: header
// and rows as they come, any page number, language and control bits. Decoding and the page's
// text must never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tvcard/scriptif/teletext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::TeleTextRawPage page;
  std::memcpy(&page, data, std::min(size, sizeof page));
  qv::TTeleTextCells cells;
  qv::DecodePage(page, cells);
  qv::DecodePageForText(page, cells);
  qv::PageText(page);
  qv::PageLanguage(page.CharacterSet, page.NationalOption);
  return 0;
}
