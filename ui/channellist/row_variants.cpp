/*
 * Holds the table of row layouts of the channel list and looks one up by its code. Small builder
 * functions turn each entry into TRowElement values, so a line of the table reads as kind,
 * position, size and limits. A position is a base plus a set of terms, and TRowOffset::Value adds
 * the row's measures for those terms, which lets later elements move with what earlier ones
 * measured. The table is built at the first FindRowVariant call and only read after that.
 */
#include "ui/channellist/row_variants.h"

#include <algorithm>

namespace qv {
namespace {

using K = TRowElementKind;
// Applies to Name and Alt alone; the other texts have no maximum unless the table states one.
constexpr int NameLimit = 600;  // names without a stated maximum

// Without terms the offset is fixed and does not depend on what was drawn before.
TRowOffset At(int base, std::uint8_t terms = 0) { return {base, terms}; }
// Carries no terms, so Value returns exactly RowCentre and the marker stays recognisable.
const TRowOffset c{RowCentre, 0};

// Cell keeps its default of 0, the row's right edge, unless Before sets it.
TRowElement Text(K kind, TRowOffset x, TRowOffset y, int size, bool bold = false, int max = NoWidthLimit) {
  return {kind, x, y, size, bold, max};
}
TRowElement Name(TRowOffset x, TRowOffset y, int size, bool bold = false, int max = NameLimit) {
  return Text(K::DisplayName, x, y, size, bold, max);
}
TRowElement Alt(TRowOffset x, TRowOffset y, int size, bool bold = false, int max = NameLimit) {
  return Text(K::AlternateName, x, y, size, bold, max);
}
TRowElement Num(TRowOffset x, TRowOffset y, int size, bool bold = false) {
  return Text(K::ChannelNumber, x, y, size, bold);
}
TRowElement Pos(TRowOffset x, TRowOffset y, int size) { return Text(K::PositionNumber, x, y, size); }
// A text that ends before the column starting at nextX of its line, with a gap between them.
TRowElement Before(int nextX, TRowElement text) {
  constexpr int ColumnGap = 5;
  // Only the bases are subtracted, so both columns must carry the same terms. The name of variant
  // 1000 starts at 145 + C and the next column at 220 + C, which gives a cell of 220 - 145 - 5 =
  // 70.
  text.Cell = nextX - text.X.Base - ColumnGap;
  return text;
}
// The size field holds the logo's width here, or RowHeightLess2 when the width depends on the row
// height.
TRowElement Logo(TRowOffset x, TRowOffset y, int width) { return {K::Logo, x, y, width, false, NoWidthLimit}; }
// The size stays 0, since the table states none for a small logo or for markers.
TRowElement Small(TRowOffset x, TRowOffset y) { return {K::SmallLogo, x, y, 0, false, NoWidthLimit}; }
TRowElement Markers(TRowOffset x, TRowOffset y) { return {K::Markers, x, y, 0, false, NoWidthLimit}; }

// Short names for the table. The values are single bits, so they combine with |: LN is 1 | 2 = 3.
constexpr std::uint8_t L = tmL, N = tmN, P = tmP, H = tmH, T = tmT, C = tmC;
constexpr std::uint8_t LN = L | N, PL = P | L, PN = P | N, PLN = P | L | N;

// The order of elements within a variant matters, because the measures start at 0 and a term adds
// something only after the element that supplies it. Variant 205 puts its number first, then the
// logo at 3 + N and the name at 10 + L + N; with N 20 and L 28 these start at 23 and 58. Variant
// 200 has the logo first, so its number can stand at 15 + L.
const std::vector<TRowVariant>& Variants() {
  // The second list is filled only for 280, 281, 290 and 291, which go from one centred name to
  // two lines while numbers are shown. In 280 the name moves up to y 5 and the number goes below
  // it at 6 + H; in 281 the number is on top and the name follows at 5 + T. Negative heights and
  // sizes, as in 800, are markers that must be replaced by real measures before use.
  static const std::vector<TRowVariant> variants = {
      {100, 38, {Small(At(-4), c), Name(At(5, L), At(4), 10, true), Num(At(5, L), At(4, H), 8),
                 Alt(At(5, LN), At(6, H), 7)}, {}},
      {101, 38, {Small(At(-4), c), Num(At(5, L), At(4), 10), Name(At(5, LN), At(4), 10, true),
                 Alt(At(5, L), At(6, H), 7)}, {}},
      {102, 25, {Small(At(0), c), Num(At(5, L), c, 10), Name(At(5, LN), c, 10, true)}, {}},
      {103, 24, {Small(At(0), c), Num(At(5, L), c, 9), Name(At(5, LN), c, 10)}, {}},
      {200, 16, {Logo(At(8), c, 18), Num(At(15, L), c, 8), Name(At(19, LN), c, 8)}, {}},
      {201, 16, {Logo(At(8), c, 18), Num(At(15, L), c, 8), Alt(At(19, LN), c, 8)}, {}},
      {202, 22, {Logo(At(8), c, 28), Num(At(15, L), c, 8), Name(At(19, LN), c, 9)}, {}},
      {203, 22, {Logo(At(8), c, 28), Num(At(15, L), c, 9), Name(At(18, LN), c, 9, true)}, {}},
      {204, 22, {Logo(At(4), c, 28), Num(At(10, L), c, 9), Alt(At(15, LN), c, 9, true)}, {}},
      {205, 22, {Num(At(3), c, 9, true), Logo(At(3, N), c, 28), Name(At(10, LN), c, 9, true)}, {}},
      {206, 22, {Num(At(3), c, 9, true), Logo(At(3, N), c, 28), Alt(At(10, LN), c, 9)}, {}},
      {250, 32, {Logo(At(3), c, 38), Num(At(7, L), c, 10), Name(At(7, LN), c, 10, true)}, {}},
      {251, 32, {Logo(At(3), c, 38), Num(At(7, L), c, 10), Name(At(7, LN), At(3), 10, true),
                 Alt(At(7, LN), At(2, H), 7)}, {}},
      {258, 32, {Logo(At(60), c, 38), Num(At(72, L), c, 10), Name(At(80, LN), At(3), 10, true),
                 Alt(At(80, LN), At(2, H), 7)}, {}},
      {270, 36, {Logo(At(3), c, 40), Num(At(7, L), c, 10), Name(At(7, LN), At(3), 10, true),
                 Alt(At(7, LN), At(4, H), 7)}, {}},
      {271, 40, {Logo(At(6), At(3), 27), Name(At(14, L), At(5), 10, true), Num(At(11), At(24), 8),
                 Alt(At(14, L), At(25), 7)}, {}},
      {280, 44, {Logo(At(3), c, 48), Name(At(11, L), c, 12, true)},
                {Logo(At(3), c, 48), Name(At(11, L), At(5), 12, true), Num(At(11, L), At(6, H), 9)}},
      {281, 44, {Logo(At(3), c, 48), Name(At(11, L), c, 12)},
                {Logo(At(3), c, 48), Num(At(11, L), At(6), 12, true), Name(At(11, L), At(5, T), 10)}},
      {290, 52, {Logo(At(6), c, 52), Name(At(15, L), c, 13, true)},
                {Logo(At(6), c, 52), Name(At(15, L), At(5), 13, true), Num(At(15, L), At(8, H), 10)}},
      {291, 52, {Logo(At(6), c, 52), Name(At(12, L), c, 12)},
                {Logo(At(6), c, 52), Name(At(12, L), At(6), 12), Num(At(12, L), At(8, H), 12, true)}},
      {300, 60, {Logo(At(-1), c, 70)}, {}},
      {310, 80, {Logo(At(-1), c, 96)}, {}},
      {400, 16, {Num(At(11), c, 10, true), Name(At(16, N), c, 9)}, {}},
      {401, 16, {Num(At(7), c, 10, true), Alt(At(16, N), c, 9)}, {}},
      {410, 22, {Num(At(7), c, 11), Name(At(20, N), c, 11, true)}, {}},
      {411, 24, {Name(At(-1), c, 11)}, {}},
      {420, 36, {Num(At(8), At(4), 10), Name(At(16, N), At(4), 11, true), Alt(At(16, N), At(2, H), 8)}, {}},
      {426, 46, {Num(At(10), c, 13), Name(At(10, N), c, 18, true)}, {}},
      {600, 24, {Pos(At(10), c, 8), Markers(At(104, P), c), Logo(At(138, P), c, 28),
                 Name(At(150, PL), c, 10, true, 160), Alt(At(325, PL), c, 8, false, 165),
                 Text(K::ProviderText, At(500, PL), c, 9, false, 125), Text(K::TimeZone, At(630, PL), c, 8),
                 Text(K::CountryName, At(690, PL), c, 8, false, 145), Text(K::WebText, At(840, PL), c, 8, false, 600)},
       {}},
      {601, 24, {Pos(At(10), c, 8), Num(At(30, P), c, 10), Logo(At(30, PN), c, 28),
                 Name(At(44, PLN), c, 10, true, 160), Alt(At(219, PLN), c, 8)}, {}},
      {610, 38, {Pos(At(10), c, 9), Markers(At(104, P), c), Logo(At(138, P), c, 42),
                 Name(At(154, PL), At(4), 11, true), Alt(At(154, PL), At(22), 8, false, 165),
                 Text(K::ProviderText, At(334, PL), At(5), 9, false, 130),
                 Text(K::WebText, At(334, PL), At(22), 8, false, 180),
                 Text(K::CountryName, At(470, PL), At(4), 8, false, 160), Text(K::TimeZone, At(470, PL), At(22), 8)},
       {}},
      {611, 38, {Pos(At(10), c, 9), Num(At(30, P), c, 10), Logo(At(30, PN), c, 42),
                 Name(At(44, PLN), At(4), 11, true), Alt(At(44, PLN), At(22), 8, false, 165),
                 Text(K::CountryName, At(320, PLN), At(4), 8, false, 160)}, {}},
      {620, 52, {Pos(At(10), c, 10), Markers(At(110, P), c), Logo(At(144, P), c, 56),
                 Name(At(158, PL), At(4), 15, true, 240), Alt(At(158, PL), At(27), 10, false, 240),
                 Text(K::ProviderText, At(408, PL), At(6), 10, false, 600),
                 Text(K::WebText, At(408, PL), At(27), 9, false, 180),
                 Text(K::CountryName, At(595, PLN), At(4), 10, false, 160),
                 Text(K::TimeZone, At(595, PLN), At(22), 9)}, {}},
      {621, 52, {Pos(At(10), c, 10), Num(At(30, P), c, 11, true), Logo(At(40, PN), c, 56),
                 Name(At(54, PLN), At(4), 15, true, 200), Alt(At(54, PLN), At(28), 10, false, 200),
                 Text(K::CountryName, At(264, PLN), At(4), 10, false, 400)}, {}},
      {800, EditorHeightPlus4,
       {Pos(At(10), c, 8), Num(At(30, P), c, 10), Logo(At(30, PN), c, RowHeightLess2),
        Name(At(44, PLN), c, 10, true, 150), Alt(At(209, PLN), c, 8, false, 200),
        Text(K::EditorText, At(419, PLN), c, 9, false, EditorWidthLimit)}, {}},
      // The columns of these two are cells: a text ends before the next one of its line.
      {1000, 22, {Logo(At(10, C), c, 26), Before(145, Text(K::ProviderText, At(50, C), c, 9, false, 600)),
                  Before(220, Name(At(145, C), c, 9, true)), Alt(At(220, C), c, 9, false, 300)}, {}},
      {2000, 26, {Logo(At(10, C), c, 26), Text(K::KanumText, At(50, C), c, 10),
                  Before(200, Alt(At(120, C), c, 9, false, 300)), Before(580, Name(At(200, C), c, 9, true, 400)),
                  Text(K::TimeZone, At(580, C), c, 8), Text(K::AddressText, At(650, C), At(1), 7),
                  Before(790, Text(K::WebText, At(650, C), At(12), 7, false, 600)),
                  Text(K::MailText, At(790, C), At(12), 7, false, 600)}, {}},
  };
  return variants;
}

}  // namespace

// Adds each measure whose bit is set to the base. At(19, LN) with L 18 and N 25 gives 19 + 18 + 25
// = 62; while both are still 0 it gives 19.
int TRowOffset::Value(const TRowMeasures& m) const {
  int value = Base;
  if (Terms & tmL) value += m.L;
  if (Terms & tmN) value += m.N;
  if (Terms & tmP) value += m.P;
  if (Terms & tmH) value += m.H;
  if (Terms & tmT) value += m.T;
  if (Terms & tmC) value += m.C;
  return value;
}

// Searches the table from the front, so a code must be unique to be found. The result points into
// the static table: it stays valid until the program ends, and the caller does not own it. Callers
// must handle the null returned for an unknown code.
const TRowVariant* FindRowVariant(std::uint32_t code) {
  const auto& variants = Variants();
  const auto found = std::find_if(variants.begin(), variants.end(),
                                  [code](const TRowVariant& variant) { return variant.Code == code; });
  return found == variants.end() ? nullptr : &*found;
}

}  // namespace qv
