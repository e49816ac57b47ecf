#pragma once
// Program error codes: the numbers that cross module borders (recorder interfaces and plug-ins,
// start-up checks) and their texts for the log and for messages.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

// Looks up a text of the current language by number; the language table installs it.
using TErrorTextHook = std::function<std::string(std::int32_t code)>;

// Installs the hook for the codes 282000000 to 282999999; an empty hook clears it.
void SetErrorTextHook(TErrorTextHook hook);

// 0 "success"; 1 to 4006 the system's text for that error number; the program's fixed codes
// 281xxxxxx their texts; 282xxxxxx the hook's text, or "unknown error (<code>) while
// translation failed" without a hook; anything else "unknown Error". Never throws.
std::string GetErrorCodeText(std::int32_t code);

}  // namespace qv
