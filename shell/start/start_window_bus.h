#pragma once
// The start window on the session bus, where a second start and outside programs find it by
// its class and the product name: the instance commands, the answers of outside recorder
// programs (WM_COPYDATA) and "QuorvaneShowCastInfo" reach it; nothing else does.
#include <memory>

#include "platform/ipc/ipc_window.h"

namespace qv {

TIpcAcceptance StartWindowBusAcceptance();
// Null when the bus cannot be reached or the name is taken (the start goes on without it).
std::unique_ptr<TIpcWindow> PublishStartWindow(HWND startWindow);

}  // namespace qv
