#pragma once
// The head-end step after the main window was created, in editions that offer the choice: the
// dialog, and a download when no line-up file is there yet.
class QWidget;

namespace qv {

struct THeadEndServices;
class TRecorders;

// SelectHeadEnd, then WM_QV_STARTDOWNLOAD (1, 0) to the services' start window when the
// inventory lists no line-up file. True when a choice was stored.
bool RunHeadEndStep(const THeadEndServices& Services, QWidget* Owner);
// The services' channel positions go to the recorders (TRecorders.SetChannelPositions).
void SetRecorderPositions(THeadEndServices& Services, TRecorders* Recorders);

}  // namespace qv
