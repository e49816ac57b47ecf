#pragma once
// Teletext pages at level 1: the spacing attributes of a raw page decoded into character cells,
// the page's language with its national characters, and the page as plain text.
#include <array>
#include <cstdint>
#include <string>

#include "tvcard/hardware/teletext_raw_page.h"
#include "tvcard/scriptif/script_interfaces.h"

namespace qv {

inline constexpr int TeleTextRows = 24;
inline constexpr int TeleTextColumns = 40;

// One character cell; a cleared cell is all zeros.
struct TeleTextCell {
  std::uint8_t CharCode = 0;
  std::int32_t TextColor = 0;        // 0xRRGGBB
  std::int32_t BackgroundColor = 0;  // 0xRRGGBB
  std::uint8_t DoubleHeight = 0;
  std::uint8_t DoubleWidth = 0;
  std::uint8_t Mosaic = 0;
  std::uint8_t Contiguous = 0;
  std::uint8_t Invisible = 0;
  std::uint8_t Conceal = 0;
  std::uint8_t Flash = 0;
  std::uint8_t Pad = 0;
};
static_assert(sizeof(TeleTextCell) == 20);

using TTeleTextCells = std::array<TeleTextCell, TeleTextPageBytes>;

// True when each of the seven lowest hexadecimal digits is 0 to 9.
bool IsValidBcd(std::int32_t value);

// The language of a character set group and national option; tlReserved beyond the table.
TeleTextLanguage PageLanguage(std::uint16_t characterSet, std::uint16_t nationalOption);

// The cells with their colours and modes; a page number that is not BCD gives the raw bytes in
// otherwise cleared cells.
bool DecodePage(const TeleTextRawPage& page, TTeleTextCells& cells);
// As DecodePage, with mosaic letters shown as text and the national characters of the page's
// language in the text cells.
bool DecodePageForText(const TeleTextRawPage& page, TTeleTextCells& cells);

// 24 lines of 40 code-page characters, each ended by a line feed; invisible and mosaic cells
// are spaces.
std::string PageText(const TeleTextRawPage& page);

}  // namespace qv
