/*
 * Puts the start window on the session bus with the messages it accepts. GlobalProductName is part
 * of its address, so StartUnitInitialization has to run first.
 */
#include "shell/start/start_window_bus.h"

#include "platform/core/program_messages.h"
#include "shell/start/start_unit.h"

namespace qv {

TIpcAcceptance StartWindowBusAcceptance() {
  return {{WM_QV_INSTANCECOMMAND}, true, {ShowCastInfoMessageName}};
}

std::unique_ptr<TIpcWindow> PublishStartWindow(HWND startWindow) {
  auto window = std::make_unique<TIpcWindow>(StartWindowClass, GlobalProductName, startWindow,
                                             StartWindowBusAcceptance());
  if (!window->Registered()) return nullptr;
  return window;
}

}  // namespace qv
