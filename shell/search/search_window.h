#pragma once
// The one search window of the program (SearchWindow): made on first use by the main window
// (and the detail window's find-repeat), without owner, and freed by the main window when the
// user leaves the search results.
#include <memory>
#include <string>

#include "shell/search/frm_search.h"

namespace qv {

inline std::unique_ptr<TfrmSearch> SearchWindow;

// Makes the window when there is none, then shows it for Data; with Text, that text stands in
// its search field (TfrmSearch.ExecuteText).
void ShowSearchWindow(const TSearchServices& Services, TVD* Data);
void ShowSearchWindowWithText(const TSearchServices& Services, TVD* Data, const std::string& Text,
                              bool CloseAfterSearch);
// Shows the existing window again (a search without results).
void ReshowSearchWindow();
void CloseSearchWindow();
void FreeSearchWindow();

}  // namespace qv
