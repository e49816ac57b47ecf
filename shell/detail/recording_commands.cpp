/*
 * Opens the dialogs that plan or delete a broadcast's recordings, and chooses between them for the
 * media-centre edition.
 */
#include "shell/detail/recording_commands.h"

#include "recording/marks/remarks.h"
#include "recording/recdialogs/frm_set_record_time.h"
#include "recording/recdialogs/frm_undefine_rec.h"
#include "shell/detail/view_services.h"

namespace qv {

void RecordBroadcast(QWidget* Owner, TTVDat* Dat, const TViewServices& Services) {
  if (Dat)
    ShowSetRecordTime(Owner, Dat, {Services.Remarks, Services.Recorders, Services.Settings},
                      Services.Features.RecordTimeDialog);
}

void DeleteBroadcastRecordings(QWidget* Owner, TTVDat* Dat, const TViewServices& Services) {
  if (Dat) ShowUndefineRec(Owner, *Dat, {Services.Remarks, Services.Recorders, Services.Settings});
}

// The result tells whether the edition handles the command, not whether a dialog opened: a null
// Dat still gives true. Without Remarks no recordings can be found, so the recording dialog is
// chosen.
bool ToggleBroadcastRecording(QWidget* Owner, TTVDat* Dat, const TViewServices& Services) {
  if (!Services.Features.MediaCentre) return false;
  if (Dat && Services.Remarks && !Services.Remarks->FindRecordsOfCast(*Dat, 0).empty()) {
    DeleteBroadcastRecordings(Owner, Dat, Services);
  } else {
    RecordBroadcast(Owner, Dat, Services);
  }
  return true;
}

}  // namespace qv
