#pragma once
// TfrmUndefineRec: deletes the planned recordings of one broadcast. It lists the recorders that
// hold a recording of it, each with a check box, and deletes the recordings of the checked
// ones; with nothing to choose (one entry and at most one selectable active recorder) it
// deletes at once without showing itself. A recording a favourite plans first asks whether the
// favourite should stop planning recordings.
#include <cstdint>
#include <string>
#include <vector>

#include <QLabel>
#include <QListWidget>

#include "recording/recdialogs/recording_entries.h"
#include "recording/recdialogs/recording_services.h"
#include "recording/recdialogs/frm_record_dialog.h"

namespace qv {

class TRec;
class TTVDat;

class TfrmUndefineRec : public TfrmRecordDialog {
public:
  static constexpr int ClientWidth = 430;
  static constexpr int ClientHeight = 320;

  explicit TfrmUndefineRec(TRecordingServices Services, QWidget* Parent = nullptr);

  QLabel* labExpl2;
  QListWidget* RecordsList;

  // False when the window was shown and not confirmed, or when the last recording processed was
  // not deleted (the question cancelled, the store refused); true otherwise.
  bool Execute(const std::vector<TRec*>& Recordings);

  void FormCreate() override;
  void ApplySkin() override;

private:
  // The favourite's question and the deletion of one recording; false ends its entry.
  bool DeleteRecording(TRec& Rec, bool& Outcome);

  TRecordingServices services_;
};

// Deletes planned recordings of Cast on any recorder, the user marks store locked meanwhile.
// Cancelled is set when the deletion was not confirmed or failed (and left alone otherwise).
void ShowUndefineRecEx(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services, bool& Cancelled);
void ShowUndefineRec(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services);
// For a list the caller already holds; the store is not locked.
void ShowUndefineRecList(QWidget* Owner, const std::vector<TRec*>& Recordings, const TRecordingServices& Services);

}  // namespace qv
