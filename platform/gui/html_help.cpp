#include "platform/gui/html_help.h"

#include "platform/gui/help_viewer.h"
#include "platform/gui/message_box.h"

namespace qv {

HWND HtmlHelp(HWND, const std::string& fileName, unsigned command, std::uintptr_t) {
  if (HelpViewer().Show(fileName, command)) return HelpViewerWindow;
  MessageBox(HelpViewerMissingText, "", MB_OK);
  return 0;
}

}  // namespace qv
