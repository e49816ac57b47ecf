#pragma once
// The recorder kinds an interface folder's recorder.ini may name ("recordertype", compared
// without regard to case) and the fixed ID some kinds carry.
#include <cstdint>
#include <memory>
#include <string>

#include "recording/recorders/recorder.h"

namespace qv {

// The online recording service kind, withheld by some brand packs.
inline constexpr char OnlineServiceKind[] = "rct_savetv";

// None for an unknown or withheld kind, which is skipped silently.
std::unique_ptr<TRecorder> CreateRecorderOfKind(const std::string& Kind, bool OnlineServiceWithheld);

}  // namespace qv
