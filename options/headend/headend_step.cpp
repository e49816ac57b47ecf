/*
 * Runs the dialog, follows it with a download start where one is needed, and connects the
 * recorders to the dialog's services.
 */
#include "options/headend/headend_step.h"

#include "download/inventory/file_control.h"
#include "options/headend/frm_headend_sel.h"
#include "platform/core/program_messages.h"
#include "recording/manager/recorders.h"

namespace qv {

bool RunHeadEndStep(const THeadEndServices& Services, QWidget* Owner) {
  const bool stored = SelectHeadEnd(Services, Owner);
  // Does not depend on the dialog's result: a cancelled choice still starts the download.
  if (Services.Inventory && Services.Inventory->LineFiles.empty() && Services.StartWindow)
    PostMessage(Services.StartWindow, WM_QV_STARTDOWNLOAD, 1, 0);
  return stored;
}

void SetRecorderPositions(THeadEndServices& Services, TRecorders* Recorders) {
  // Holds the bare pointer, so Recorders must outlive this function object.
  Services.SetChannelPositions = [Recorders](const std::vector<std::string>* Lines) {
    if (Recorders) Recorders->SetChannelPositions(Lines);
  };
}

}  // namespace qv
