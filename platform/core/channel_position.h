#pragma once
// The channel position of a recording record: a double that names a channel only when it holds
// a whole number of 32 bits.
namespace qv {

// True for 0 to 4294967295 without a fraction; false for anything else, NaN included.
bool IsWholePosition(double Position);

}  // namespace qv
