#pragma once
// A teletext page as the driver hands it out: the request's header from the page number on,
// then the rows.
#include <cstddef>
#include <cstdint>

#include "tvcard/hardware/driver_interfaces.h"

namespace qv {

struct TeleTextRawPage {
  std::int32_t Page = 0;  // BCD: page 100 is 0x100
  std::int32_t SubPage = 0;
  std::int32_t MaxSubPage = 0;
  std::uint16_t NationalOption = 0;  // 0-7
  std::uint16_t CharacterSet = 0;    // the character set group, 0-3
  std::int32_t Control = 0;          // 0x10 or 0x20: boxed; 0x40: suppress the header
  std::int32_t Unused[4] = {};       // the driver fills the header to the request's end
  std::uint8_t Rows[TeleTextPageBytes] = {};
};
static_assert(offsetof(TeleTextRawPage, NationalOption) == 12);
static_assert(offsetof(TeleTextRawPage, Control) == 16);
static_assert(offsetof(TeleTextRawPage, Rows) == 36);
// The header is copied whole from the request.
static_assert(offsetof(TeleTextRequest, Filled) + sizeof(TeleTextRequest::Filled) -
                  offsetof(TeleTextRequest, Page) ==
              offsetof(TeleTextRawPage, Rows));

}  // namespace qv
