#pragma once
// The display variants of the channel list's rows: for each code a row height and the
// elements drawn in order, with positions that build on what earlier elements measured.
#include <cstdint>
#include <vector>

namespace qv {

enum class TRowElementKind : std::uint8_t {
  PositionNumber,
  ChannelNumber,
  DisplayName,
  AlternateName,
  ProviderText,
  WebText,
  MailText,
  CountryName,
  TimeZone,
  KanumText,
  AddressText,
  EditorText,
  Logo,
  SmallLogo,
  Markers,
};

// The measures of one row's painting that later positions add on (all 0 at the row's start):
// L logo width, N channel-number room, P position-number room, H tallest name, T channel-number
// height, C check-box room.
enum TRowTerm : std::uint8_t { tmL = 1, tmN = 2, tmP = 4, tmH = 8, tmT = 16, tmC = 32 };

struct TRowMeasures {
  int L = 0, N = 0, P = 0, H = 0, T = 0, C = 0;
};

struct TRowOffset {
  int Base = 0;
  std::uint8_t Terms = 0;
  int Value(const TRowMeasures& m) const;
};

// Centred: -1 (a text's y of 0 or less centres it as well).
constexpr int RowCentre = -1;
// Size of the logo of the editor variant: the row height less 2.
constexpr int RowHeightLess2 = -2;
// Maximum width of the editor text: the editor's width.
constexpr int EditorWidthLimit = -1;
// No fitting to a maximum width.
constexpr int NoWidthLimit = 0;

struct TRowElement {
  TRowElementKind Kind;
  TRowOffset X;
  TRowOffset Y;
  int Size = 0;  // points of a text, width of a logo
  bool Bold = false;
  int MaxWidth = NoWidthLimit;
  // Where a text's cell ends, counted from its x, when the next column of its line starts
  // there; 0: at the row's right edge.
  int Cell = 0;
};

// The row height of the editor variant: the editor's height plus 4.
constexpr int EditorHeightPlus4 = -1;

struct TRowVariant {
  std::uint32_t Code;
  int Height;
  std::vector<TRowElement> Elements;
  // The elements while channel numbers are shown, for the variants that change with them.
  std::vector<TRowElement> WithNumbers;
};

// The variant of a code; none for a code not in the table (such rows draw no element).
const TRowVariant* FindRowVariant(std::uint32_t code);

}  // namespace qv
