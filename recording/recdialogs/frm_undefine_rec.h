#pragma once
// TfrmUndefineRec: deletes the planned recordings of one broadcast. It lists the recorders that
// hold a recording of it, each with a check box, and deletes the recordings of the checked
// ones; with nothing to choose (one entry and at most one selectable active recorder) it
// deletes at once without showing itself. A recording a favourite plans first asks whether the
// favourite should stop planning recordings.
#include <cstdint>
#include <memory>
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

  // Recordings are copies of stored ones: the planner and the recorder task thread may delete a
  // recording, or its favourite, while the window or a question is open, so each is found again
  // by its Id afterwards and left alone when it went. False when the window was shown and not
  // confirmed, or when the last recording processed was not deleted (the question cancelled,
  // the store refused); true otherwise.
  bool Execute(std::vector<std::unique_ptr<TRec>> Recordings);

  void FormCreate() override;
  void ApplySkin() override;

private:
  // The favourite's question and the deletion of the stored recording of Shown's Id; false
  // ends its entry.
  bool DeleteRecording(const TRec& Shown, bool& Outcome);

  TRecordingServices services_;
};

// Deletes planned recordings of Cast on any recorder, the user marks store locked meanwhile.
// Cancelled is set when the deletion was not confirmed or failed (and left alone otherwise).
void ShowUndefineRecEx(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services, bool& Cancelled);
void ShowUndefineRec(QWidget* Owner, const TTVDat& Cast, const TRecordingServices& Services);
// For the stored recordings of those Ids (the caller's selection); the store is not locked.
void ShowUndefineRecList(QWidget* Owner, const std::vector<std::int32_t>& RecordingIds,
                         const TRecordingServices& Services);

}  // namespace qv
