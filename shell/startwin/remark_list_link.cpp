/*
 * Builds the marks list window when its command first comes, then reuses it from the
 * RemarkListWindow cell. The cell and the main window can both end its life, so the cell is kept
 * in step with the window's destruction.
 */
#include "shell/startwin/remark_list_link.h"

#include "recording/markdialogs/mark_services.h"
#include "shell/detail/detail_window.h"
#include "shell/detail/frm_detail.h"
#include "shell/detail/view_services.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/startwin/main_command_link.h"

namespace qv {
namespace {

void ShowRemarkList(TfrmMain& Main) {
  if (!RemarkListWindow) {
    TRemarkListServices services;
    services.Recorders = GlobalRecorders.get();
    // A favourite's detail highlights its words.
    services.ShowDetail = [](const TTVDat& Cast, TVD* Data, TFav* Fav) {
      MadeDetailWindow(ViewServicesFromGlobals()).ShowDat(&Cast, Data, {nullptr, Fav, false});
    };
    // The main window owns the list: it stays over the main window and goes with it.
    RemarkListWindow = std::make_unique<TfrmRemarkList>(std::move(services), &Main);
    // When the main window deletes its child, the cell must let go without deleting it again; the
    // comparison spares a newer window.
    QObject::connect(RemarkListWindow.get(), &QObject::destroyed, [list = RemarkListWindow.get()] {
      if (RemarkListWindow.get() == list) (void)RemarkListWindow.release();
    });
    MarkServices().ClearConnections = [] {
      if (RemarkListWindow) RemarkListWindow->ClearConnections();
    };
  }
  // Set at each command, so a reused window shows the current data.
  RemarkListWindow->Data = &Main.MainTVD();
  RemarkListWindow->ShowPage(TfrmRemarkList::pgFavorites);
}

}  // namespace

void ConnectRemarkList(TfrmMain& Main) {
  HandleMainCommand(Main, TfrmMain::cmdRemarkList, [&Main] { ShowRemarkList(Main); });
}

}  // namespace qv
