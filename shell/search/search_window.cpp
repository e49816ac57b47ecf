/*
 * Routes calls to the single search window, which both functions that take Services get through
 * MadeSearchWindow. Services matter only when that call creates the window; later calls reuse the
 * existing one until FreeSearchWindow destroys it.
 */
#include "shell/search/search_window.h"

namespace qv {
namespace {

TfrmSearch& MadeSearchWindow(const TSearchServices& Services) {
  if (!SearchWindow) SearchWindow = std::make_unique<TfrmSearch>(Services);
  return *SearchWindow;
}

}  // namespace

void ShowSearchWindow(const TSearchServices& Services, TVD* Data) { MadeSearchWindow(Services).Execute(Data); }

void ShowSearchWindowWithText(const TSearchServices& Services, TVD* Data, const std::string& Text,
                              bool CloseAfterSearch) {
  MadeSearchWindow(Services).ExecuteText(Data, Text, CloseAfterSearch);
}

void ReshowSearchWindow() {
  if (!SearchWindow) return;
  SearchWindow->show();
  SearchWindow->raise();
}

void CloseSearchWindow() {
  if (SearchWindow) SearchWindow->Close();
}

void FreeSearchWindow() { SearchWindow.reset(); }

}  // namespace qv
