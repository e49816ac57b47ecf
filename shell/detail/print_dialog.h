#pragma once
// The print dialog on the program's settings, modal over its owner: for one broadcast, or for
// the broadcasts of a data base.
class QWidget;

namespace qv {

class TVD;
class TTVDat;

void ShowPrintDialog(QWidget* Owner, const TTVDat* Cast);
void ShowPrintDialog(QWidget* Owner, const TVD* Data);

}  // namespace qv
