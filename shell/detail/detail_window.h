#pragma once
// The one detail window of the program (DetailWindow): made on first use, without owner, by
// whoever shows a broadcast, and freed by the channel reload and the shutdown; the next caller
// makes it again.
#include <memory>

#include "shell/detail/frm_detail.h"

namespace qv {

inline std::unique_ptr<TfrmDetail> DetailWindow;

// The window, made from Services when there is none.
TfrmDetail& MadeDetailWindow(const TViewServices& Services);
// The window goes; the next caller makes it again.
void FreeDetailWindow();
// The repeat search of the shown broadcast leaves Data, which is about to go.
void ForgetDetailSource(const TVD* Data);

}  // namespace qv
