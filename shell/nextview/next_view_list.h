#pragma once
// The open second programme views: made by CreateNextView, out of the list when closed (the
// close frees the window) and all freed by the channel reload and the shutdown.
#include <vector>

#include "shell/nextview/frm_next_view.h"

namespace qv {

class TGenres;

inline std::vector<TfrmNextView*> NextViewList;

// A new window without owner, appended to the list.
TfrmNextView& CreateNextView(const TViewServices& Services);
void FreeAllNextViews();
// Every open window's grid takes Lookup (the genre window's table, or none) and rebuilds.
void SetNextViewsGenreLookup(TGenres* Lookup);

}  // namespace qv
