#pragma once
// Number helpers: grouping of integers, tolerant float parsing, clamping. The separators come
// from the user's locale unless a caller passes its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct TNumberFormat {
  std::string DecimalSeparator;
  std::string ThousandSeparator;
};

// The separators of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG), read once; the C
// locale's "." and none when the locale is unknown.
const TNumberFormat& UserNumberFormat();

// The decimal text with the thousands separator before the last three digits when there are
// more than three, and before the last six when there are more than six: at most two
// separators (1234.567.890). A minus sign stays in front of the grouped digits.
std::string IntToStrGrouped(std::int64_t Value, const TNumberFormat& Format = UserNumberFormat());

// Reads a number whatever its separators: when both "." and "," occur, the one that comes
// first is a thousands separator and dropped; then "." is taken as the decimal separator and
// blanks are dropped, and the rest is read with the locale's decimal separator. 0 for anything
// that is not a number.
double StrToFloatAnySeparator(std::string_view Text, const TNumberFormat& Format = UserNumberFormat());
// The same, false (Value untouched) for a text that is not a number.
bool TryStrToFloatAnySeparator(std::string_view Text, double& Value, const TNumberFormat& Format = UserNumberFormat());
// The platform's float conversion in the given locale: an optional sign, digits with the
// locale's decimal separator and an optional exponent, nothing else; false (Value untouched)
// for any other text.
bool TryStrToFloat(std::string_view Text, double& Value, const TNumberFormat& Format = UserNumberFormat());

// Min below Min, else Max above Max, else Value (so Min wins over Max only below Min).
constexpr int ClampInt(int Value, int Min, int Max) {
  if (Value < Min) return Min;
  if (Value > Max) return Max;
  return Value;
}
constexpr int IntMax(int A, int B) { return A > B ? A : B; }
constexpr int IntMin(int A, int B) { return A < B ? A : B; }

// The largest multiple of Step not above Value; 0 when Value < Step, and for a Step of 0 or
// less, which has no such multiple.
constexpr int RoundDownToStep(int Value, int Step) {
  if (Step <= 0 || Value < Step) return 0;
  return Value / Step * Step;
}

// The general number form: up to 15 significant digits, no trailing zeros, the exponent only
// where the plain form would be too long, with the format's decimal separator.
std::string FloatToStrGeneral(double Value, const TNumberFormat& Format = UserNumberFormat());

// A byte count in the largest unit of 1024 it reaches: "512 B", "1,5 KB", "118,2 MB", "2,0 GB"
// (one decimal above bytes, the format's decimal separator).
std::string ReadableBytes(std::int64_t Bytes, const TNumberFormat& Format = UserNumberFormat());

}  // namespace qv
