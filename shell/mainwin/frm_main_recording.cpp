// The main window's recording commands on the grid's active broadcast.
#include "shell/mainwin/frm_main.h"

#include "grid/browser/tv_browser.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/frm_set_record_time.h"
#include "recording/recdialogs/frm_undefine_rec.h"

namespace qv {

void TfrmMain::RecordCommand() {
  TTVDat* cast = Browser->GetActiveDat();
  if (!cast) return;
  const TRecordingServices recording{services_.Remarks, services_.Recorders, services_.Settings};
  if (services_.Features.MediaCentre && services_.Remarks && !services_.Remarks->FindRecordsOfCast(*cast, 0).empty()) {
    ShowUndefineRec(this, *cast, recording);
  } else {
    ShowSetRecordTime(this, cast, recording, services_.Features.ShowRecordTimeDialog);
  }
}

void TfrmMain::DeleteRecordingsCommand() {
  if (TTVDat* cast = Browser->GetActiveDat())
    ShowUndefineRec(this, *cast, {services_.Remarks, services_.Recorders, services_.Settings});
}

}  // namespace qv
