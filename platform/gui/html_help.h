#pragma once
// The program's entry to its HTML help: shows a topic (command 0, the help file followed by
// "::/" and the page) or the contents (command 1) through the help viewer. When the viewer
// cannot show it, the language's text of HelpNotShownCode is shown and 0 returned; each request
// tries again. Main thread only.
#include <cstdint>
#include <string>

#include "platform/core/messages.h"

namespace qv {

// What HtmlHelp returns for a help the viewer showed.
constexpr HWND HelpViewerWindow = 1;
// The message's text, through GetErrorCodeText.
constexpr std::int32_t HelpNotShownCode = 282005000;

// Caller and data are the platform's; no viewer command here needs them.
HWND HtmlHelp(HWND caller, const std::string& fileName, unsigned command, std::uintptr_t data);

}  // namespace qv
