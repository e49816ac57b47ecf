#include "shell/nextview/next_view_list.h"

namespace qv {

TfrmNextView& CreateNextView(const TViewServices& Services) {
  auto* view = new TfrmNextView(Services);
  view->setAttribute(Qt::WA_DeleteOnClose);
  NextViewList.push_back(view);
  return *view;
}

void FreeAllNextViews() {
  // Each window takes itself out of the list as it goes.
  while (!NextViewList.empty()) delete NextViewList.back();
}

void SetNextViewsGenreLookup(TGenres* Lookup) {
  for (TfrmNextView* view : NextViewList) view->SetGenreLookup(Lookup);
}

}  // namespace qv
