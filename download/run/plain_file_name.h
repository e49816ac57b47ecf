#pragma once
// Names from a server become paths in the data folders: only a plain file name may, so that
// nothing is written outside them.
#include <string_view>

namespace qv {

// Not empty, no "/" or "\", no "..", no control character.
bool IsPlainFileName(std::string_view Name);

}  // namespace qv
