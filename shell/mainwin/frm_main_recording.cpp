// The main window's recording commands on the grid's active broadcast.
#include "shell/mainwin/frm_main.h"

#include "grid/browser/tv_browser.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/frm_set_record_time.h"
#include "recording/recdialogs/frm_undefine_rec.h"

namespace qv {

// Opens the recording dialogs for a broadcast. RecordCommand takes the deleting path only when the
// MediaCentre feature is on and the remarks already hold recordings of the active cast; otherwise
// it takes the recording path. With no cast, nothing opens.
void TfrmMain::RecordCommand() {
  TTVDat* cast = Browser->GetActiveDat();
  if (!cast) return;
  if (services_.Features.MediaCentre && services_.Remarks && !services_.Remarks->FindRecordsOfCast(*cast, 0).empty()) {
    DeleteRecordingsOf(cast);
  } else {
    RecordCast(cast);
  }
}

// Passes the pointer on unchecked, because DeleteRecordingsOf does nothing on null.
void TfrmMain::DeleteRecordingsCommand() { DeleteRecordingsOf(Browser->GetActiveDat()); }

void TfrmMain::RecordCast(TTVDat* Cast) {
  if (Cast)
    ShowSetRecordTime(this, Cast, {services_.Remarks, services_.Recorders, services_.Settings},
                      services_.Features.ShowRecordTimeDialog);
}

void TfrmMain::DeleteRecordingsOf(TTVDat* Cast) {
  if (Cast) ShowUndefineRec(this, *Cast, {services_.Remarks, services_.Recorders, services_.Settings});
}

}  // namespace qv
