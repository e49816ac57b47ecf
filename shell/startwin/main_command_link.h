#pragma once
// The main window's commands are handled by a chain: each link takes its own command and hands
// every other one to the links before it.
#include <cstdint>
#include <functional>

#include "shell/mainwin/frm_main.h"

namespace qv {

inline void HandleMainCommand(TfrmMain& Main, std::uint8_t Command, std::function<void()> Handler) {
  Main.OnCommand = [Command, handler = std::move(Handler), others = std::move(Main.OnCommand)](std::uint8_t Asked) {
    if (Asked == Command) {
      handler();
    } else if (others) {
      others(Asked);
    }
  };
}

}  // namespace qv
