/*
 * Builds the detail window on demand, ignoring Services while one exists, and passes the loss of a
 * data base on.
 */
#include "shell/detail/detail_window.h"

namespace qv {

TfrmDetail& MadeDetailWindow(const TViewServices& Services) {
  if (!DetailWindow) DetailWindow = std::make_unique<TfrmDetail>(Services);
  return *DetailWindow;
}

void FreeDetailWindow() { DetailWindow.reset(); }

void ForgetDetailSource(const TVD* Data) {
  if (DetailWindow && Data) DetailWindow->ForgetSourceData(*Data);
}

}  // namespace qv
