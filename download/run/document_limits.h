#pragma once
// The most bytes a run accepts for one document. The index gives no sizes, so each kind of
// file has a bound well above what a data server sends for it; a larger body is a faulty or
// hostile answer and fails without taking the memory.
#include <cstdint>
#include <string>

namespace qv {

std::int64_t DocumentSizeLimit(const std::string& FileName, bool IndexFile);

}  // namespace qv
