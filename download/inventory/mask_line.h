#pragma once
// A data server's mask line: up to five "{mask}" fields, then the base URL from which the index
// files that match one of the masks are requested.
#include <array>
#include <string>
#include <string_view>

namespace qv {

struct TMaskLine {
  std::array<std::string, 5> Fields;  // the first one "*.*" when empty
  std::string BaseURL;
};

// Fields are cut from the left, each from the first "{" to the first "}" of what is left; the
// trimmed rest is the base URL.
TMaskLine CutMaskLine(std::string_view Line);
// The name matches the first field or a non-empty further one; "*", "?" and "[...]" sets,
// letters without regard to case.
bool MaskLineAdmits(const TMaskLine& Line, const std::string& Name);

}  // namespace qv
