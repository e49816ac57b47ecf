#pragma once
// The cells of the windows the start window opens and the shutdown frees; empty while the
// window does not exist.
#include <memory>

#include "shell/mainwin/frm_main.h"

namespace qv {

inline std::unique_ptr<TfrmMain> MainWindow;

}  // namespace qv
