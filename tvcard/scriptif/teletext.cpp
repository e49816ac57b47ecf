/*
 * Turns the bytes of a raw teletext page into character cells and, from those, into text.
 * DecodePage walks each row from left to right with a fresh TRowState, which control codes change
 * and which is copied into each cell before that cell's byte is applied. DecodePageForText runs
 * over the finished cells and swaps in national characters, and PageText writes the result out
 * line by line. The order matters, because the later passes rely on the mosaic and invisible flags
 * set by the first.
 */
#include "tvcard/scriptif/teletext.h"

namespace qv {
namespace {

// Indexed by the low three bits of a colour code: 0x13 & 7 is 3, which gives 0xFFFF00.
constexpr std::int32_t Colours[8] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::int32_t White = 0xFFFFFF;
// Either of the two bits makes the page boxed, so its characters are hidden until a row starts a
// box.
constexpr std::int32_t BoxedControl = 0x30;
constexpr std::int32_t SuppressHeaderControl = 0x40;
// Columns of the header row that carry the page number, not decoded.
constexpr int HeaderColumns = 8;

// Rows are character set groups and columns national options, so group 0 with option 1 is
// tlGerman, and group 2 with option 6 is tlTurkish.
constexpr TeleTextLanguage Languages[4][8] = {
    {tlEnglish, tlGerman, tlSwedishFinnishHungarian, tlItalian, tlFrench, tlPortugueseSpanish,
     tlCzechSlovak, tlReserved},
    {tlPolish, tlGerman, tlSwedishFinnishHungarian, tlItalian, tlFrench, tlReserved,
     tlCzechSlovak, tlReserved},
    {tlEnglish, tlGerman, tlSwedishFinnishHungarian, tlItalian, tlFrench, tlPortugueseSpanish,
     tlTurkish, tlReserved},
    {tlReserved, tlReserved, tlReserved, tlReserved, tlReserved, tlSerbianCroatianSlovenian,
     tlReserved, tlRumanian},
};

// The order fixes the columns of NationalCharacters; the two tables must be changed together.
constexpr std::uint8_t NationalPositions[13] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E,
                                                0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};
// By language, the code-page bytes that stand in the national positions.
constexpr std::uint8_t NationalCharacters[14][13] = {
    {0x23, 0xCA, 0xC0, 0xBB, 0xC1, 0xFD, 0xED, 0xF8, 0xE9, 0xE1, 0xCB, 0xFA, 0xB9},
    {0xA3, 0x24, 0x40, 0xA2, 0xBD, 0xA5, 0xA8, 0x23, 0x5F, 0xBC, 0xAC, 0xBE, 0xF7},
    {0x23, 0xF5, 0xA9, 0xC4, 0xD6, 0xAE, 0xDC, 0xD5, 0xB9, 0xE4, 0xF6, 0xC1, 0xFC},
    {0xE9, 0xEF, 0xE0, 0xEB, 0xEA, 0xF9, 0xEE, 0x23, 0xE8, 0xE2, 0xF4, 0xFB, 0xE7},
    {0x23, 0x24, 0xA7, 0xC4, 0xD6, 0xDC, 0x5E, 0x5F, 0xB0, 0xE4, 0xF6, 0xFC, 0xDF},
    {0xA3, 0x24, 0xE9, 0xB0, 0xE7, 0xA5, 0xA8, 0x23, 0xF9, 0xE0, 0xF2, 0xE8, 0xEC},
    {0x23, 0x24, 0xA9, 0x65, 0x65, 0xAE, 0xC0, 0x75, 0xB9, 0xB1, 0x75, 0xC1, 0x69},
    {0x23, 0xAF, 0xB1, 0xB2, 0xA6, 0xB4, 0xE6, 0xF3, 0xB5, 0xB7, 0xB6, 0xB3, 0xB8},
    {0xE7, 0x24, 0xA1, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xBF, 0xFC, 0xF1, 0xE8, 0xE0},
    {0x23, 0xA4, 0xDE, 0xC2, 0xAA, 0xC3, 0xCE, 0xCC, 0xFE, 0xE2, 0xBA, 0xE3, 0xEE},
    {0x23, 0x45, 0xC8, 0xC6, 0xAE, 0xD0, 0xA9, 0xEB, 0xC0, 0xE6, 0xC1, 0xF0, 0xB9},
    {0x23, 0xA4, 0xC9, 0xC4, 0xD6, 0xC5, 0xDC, 0x5F, 0xE9, 0xE4, 0xF6, 0xE5, 0xFC},
    {0xCD, 0xCF, 0xD1, 0xAA, 0xD6, 0xC7, 0xDC, 0xAB, 0xCC, 0xBA, 0xF6, 0xE7, 0xFC},
    {0xA3, 0x24, 0x40, 0xA2, 0xBD, 0xA5, 0xA8, 0x23, 0x5F, 0xBC, 0xAC, 0xBE, 0xF7},
};

// For tlGerman, 0x5B is found at position 3 and becomes 0xC4; a code outside the positions, such
// as 0x41, comes back unchanged. tlReserved has a row of its own, so each enumerator is a valid
// index.
std::uint8_t NationalCharacter(TeleTextLanguage language, std::uint8_t code) {
  for (int i = 0; i < 13; ++i) {
    if (NationalPositions[i] == code) return NationalCharacters[language][i];
  }
  return code;
}

// The presentation state along one row.
struct TRowState {
  std::int32_t text = White;
  std::int32_t background = 0;
  bool mosaic = false;
  bool contiguous = true;
  bool doubleHeight = false;
  bool doubleWidth = false;
  bool conceal = false;
  bool flash = false;
  bool invisible = false;
  bool hold = false;
  // Releasing takes effect one cell late: the cell of the release code still shows the held
  // mosaic, and DecodePage clears both flags at the next one.
  bool releaseHold = false;
  // The last mosaic character, shown in place of later control codes while hold is on. It keeps
  // its own contiguous flag, since the mode may have changed since.
  std::uint8_t held = ' ';
  bool heldContiguous = false;

  void WriteInto(TeleTextCell& cell) const {
    // Starts as a space, so a control code leaves a blank unless a held mosaic replaces it.
    cell = TeleTextCell{.CharCode = ' ',
                        .TextColor = text,
                        .BackgroundColor = background,
                        .DoubleHeight = doubleHeight,
                        .DoubleWidth = doubleWidth,
                        .Mosaic = mosaic,
                        .Contiguous = contiguous,
                        .Invisible = invisible,
                        .Conceal = conceal,
                        .Flash = flash};
  }

  // Set-at changes also correct the cell just written; set-after ones wait for the next.
  void Apply(std::uint8_t code, bool boxed, TeleTextCell& cell) {
    // Characters leave the state alone except for the held mosaic, which is recorded whether or
    // not hold is on.
    if (code >= 0x20 && code <= 0x7F) {
      cell.CharCode = code;
      if (mosaic) {
        held = code;
        heldContiguous = contiguous;
      }
      return;
    }
    // Colour codes change only the state, so the cell of the code keeps the old colour. They also
    // end concealment, and a text colour ends mosaic mode.
    if (code <= 0x07) {
      text = Colours[code & 7];
      conceal = false;
      mosaic = false;
      contiguous = true;
    } else if (code >= 0x10 && code <= 0x17) {
      text = Colours[code & 7];
      conceal = false;
      if (!mosaic) {
        held = ' ';
        mosaic = true;
      }
    } else {
      ApplyOther(code, boxed, cell);
    }
    // Runs after the code is applied, so 0x1E already shows the held character in its own cell,
    // while a text colour, having ended mosaic mode, leaves a space.
    if (hold && mosaic) {
      cell.CharCode = held;
      cell.Contiguous = heldContiguous;
    }
  }

  void ApplyOther(std::uint8_t code, bool boxed, TeleTextCell& cell) {
    switch (code) {
      case 0x08: flash = true; break;
      case 0x09: flash = false; cell.Flash = 0; break;
      // The box codes count only on a boxed page and show from the next cell on.
      case 0x0A: if (boxed) invisible = true; break;
      case 0x0B: if (boxed) invisible = false; break;
      case 0x0C:
        // A change of size drops the held mosaic, which belonged to the old size.
        if (doubleHeight || doubleWidth) held = ' ';
        doubleHeight = doubleWidth = false;
        cell.DoubleHeight = cell.DoubleWidth = 0;
        break;
      case 0x0D:
        if (!doubleHeight) held = ' ';
        doubleHeight = true;
        doubleWidth = false;
        break;
      case 0x0E: doubleHeight = false; doubleWidth = true; break;
      case 0x0F: doubleHeight = doubleWidth = true; break;
      case 0x18: conceal = true; cell.Conceal = 1; break;
      case 0x19: contiguous = true; cell.Contiguous = 1; break;
      case 0x1A: contiguous = false; cell.Contiguous = 0; break;
      case 0x1C: background = 0; cell.BackgroundColor = 0; break;
      // Takes the text colour in force: 0x01 then 0x1D gives a red background from the second cell
      // on, with the text still red until another colour code.
      case 0x1D: background = text; cell.BackgroundColor = text; break;
      case 0x1E: hold = true; break;
      case 0x1F: releaseHold = true; break;
      default: break;  // 0x1B and bytes from 0x80 up
    }
  }
};

}  // namespace

bool IsValidBcd(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Adding 6 to a digit above 9 carries into the next, and the exclusive or shows the carry in
  // that digit's lowest bit. For 0x1A0 the sum is 0x06666806, bit 8 differs and the result is
  // false; 0x100 produces no carry.
  return (((v + 0x06666666u) ^ v) & 0x11111110u) == 0;
}

TeleTextLanguage PageLanguage(std::uint16_t characterSet, std::uint16_t nationalOption) {
  if (characterSet > 3 || nationalOption > 7) return tlReserved;
  return Languages[characterSet][nationalOption];
}

bool DecodePage(const TeleTextRawPage& page, TTeleTextCells& cells) {
  if (!IsValidBcd(page.Page)) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = TeleTextCell{.CharCode = page.Rows[i]};
    return true;
  }
  const bool boxed = (page.Control & BoxedControl) != 0;
  const bool suppressHeader = (page.Control & SuppressHeaderControl) != 0;
  for (int row = 0; row < TeleTextRows; ++row) {
    TRowState state;
    state.invisible = boxed;
    for (int column = 0; column < TeleTextColumns; ++column) {
      const int at = row * TeleTextColumns + column;
      TeleTextCell& cell = cells[at];
      state.WriteInto(cell);
      // Comes before Apply, so that a new hold code in this very cell still takes effect.
      if (state.releaseHold) state.hold = state.releaseHold = false;
      if (row == 0) {
        // Marks the cell and not the state, so a start-box code in the header cannot make it
        // visible again.
        if (suppressHeader) cell.Invisible = 1;
        if (column < HeaderColumns) continue;
      }
      state.Apply(page.Rows[at], boxed, cell);
    }
  }
  return true;
}

bool DecodePageForText(const TeleTextRawPage& page, TTeleTextCells& cells) {
  DecodePage(page, cells);
  const TeleTextLanguage language = PageLanguage(page.CharacterSet, page.NationalOption);
  for (TeleTextCell& cell : cells) {
    if (!cell.Mosaic) {
      // Applied only to text cells, because the same codes in a mosaic cell stand for block
      // patterns.
      cell.CharCode = NationalCharacter(language, cell.CharCode);
    } else if (cell.CharCode >= 'A' && cell.CharCode <= 'Z') {
      // Capital letters keep their meaning in mosaic mode, so clearing the flag lets PageText
      // print them instead of a space.
      cell.Mosaic = cell.Contiguous = 0;
    }
  }
  return true;
}

std::string PageText(const TeleTextRawPage& page) {
  TTeleTextCells cells;
  DecodePageForText(page, cells);
  std::string text;
  // 24 rows of 40 characters and a line feed: 984 bytes.
  text.reserve(TeleTextRows * (TeleTextColumns + 1));
  for (int row = 0; row < TeleTextRows; ++row) {
    for (int column = 0; column < TeleTextColumns; ++column) {
      const TeleTextCell& cell = cells[row * TeleTextColumns + column];
      // Concealed characters are not hidden here; only the invisible and mosaic flags blank a
      // cell.
      text += cell.Invisible || cell.Mosaic ? ' ' : static_cast<char>(cell.CharCode);
    }
    text += '\n';
  }
  return text;
}

}  // namespace qv
