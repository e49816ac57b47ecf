#pragma once
// The KANUM, the second channel numbering, as the files, servers and recorders write it.
#include <cstdint>
#include <string>

namespace qv {

// Seven digits, leading zeros: "0004711" (a negative one after its "-").
std::string KanumText(std::int32_t Kanum);

}  // namespace qv
