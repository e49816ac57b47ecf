/*
 * Maps the viewer's answer to a window handle; on a failure the message box is answered before the
 * caller gets its 0.
 */
#include "platform/gui/html_help.h"

#include "foundation/support/error_codes.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/message_box.h"

namespace qv {

HWND HtmlHelp(HWND, const std::string& fileName, unsigned command, std::uintptr_t) {
  if (HelpViewer().Show(fileName, command)) return HelpViewerWindow;
  MessageBox(GetErrorCodeText(HelpNotShownCode), "", MB_OK);
  return 0;
}

}  // namespace qv
