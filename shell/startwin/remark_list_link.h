#pragma once
// The main window's way to the marks list window: its marks list command shows RemarkListWindow
// on the favourites page, created on first use with the main window's data base; the mark
// commands empty the window's connection list through the mark services while it exists.
namespace qv {

class TfrmMain;

// Takes the marks list command of Main's OnCommand; other commands go on as before.
void ConnectRemarkList(TfrmMain& Main);

}  // namespace qv
