#pragma once
// The main window's print command: the print dialog for the main window's data.
namespace qv {

class TfrmMain;

void ConnectPrint(TfrmMain& Main);

}  // namespace qv
