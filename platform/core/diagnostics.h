#pragma once
// How platform/core reports trouble (a damaged registry hive, a refused synchronised call)
// without depending on the program's log, which lives above it: the log installs itself here.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

// The log's kinds: 0 warning, 1 error, anything else plain (2 by convention).
constexpr std::uint8_t LogWarning = 0;
constexpr std::uint8_t LogError = 1;
constexpr std::uint8_t LogPlain = 2;

using TPlatformLogSink = std::function<void(std::uint8_t kind, const std::string& text)>;

// Replaces the sink; an empty sink writes to stderr. Returns the previous sink.
TPlatformLogSink SetPlatformLogSink(TPlatformLogSink sink);
void PlatformLog(std::uint8_t kind, const std::string& text);

}  // namespace qv
