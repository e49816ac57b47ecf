#pragma once
// The dot fonts of the LCD display: for each font its matrix size and, per character code
// (Windows-1252), which dots are lit. The four "mat" fonts cover the printable ASCII codes 32 to
// 126, Hitachi and Hitachi2 the codes 32 to 223 (with the capitals and the sharp s of the Western
// letters), dos5x7 every code; a code outside a font's range shows as a space.
#include <cstdint>

namespace qv {

enum class TDotMatrix { mat5x7, mat5x8, mat7x9, mat9x12, Hitachi, Hitachi2, dos5x7 };

struct TDotMatrixSize {
  int Cols = 0;
  int Rows = 0;
};

TDotMatrixSize DotMatrixSize(TDotMatrix font);
// Row and column from 0; false outside the matrix and for codes without a pattern.
bool DotLit(TDotMatrix font, std::uint8_t code, int row, int col);

}  // namespace qv
