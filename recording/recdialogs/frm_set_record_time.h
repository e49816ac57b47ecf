#pragma once
// TfrmSetRecordTime: plans the recording of one broadcast. The user widens or narrows the
// recording window (as minutes before and after the broadcast, or as clock times), picks the
// recorder among the selectable ones that may still take the broadcast and, where it offers
// them, a quality level. The recorders are read under the manager's TaskLock and copied; the
// lock is never held while the window is shown.
#include <cstdint>
#include <string>
#include <vector>

#include <QLabel>
#include <QSpinBox>

#include "recording/recdialogs/recording_services.h"
#include "recording/recorders/recorder.h"
#include "recording/recdialogs/frm_record_dialog.h"

namespace qv {

class TEnhComboBox;
class TGradient;
class TMaskEdit;
class TRec;
class TSpeedButton97;
class TTVDat;

class TfrmSetRecordTime : public TfrmRecordDialog {
public:
  static constexpr int ClientWidth = 511;
  static constexpr int ClientHeight = 400;

  explicit TfrmSetRecordTime(TRecordingServices Services, QWidget* Parent = nullptr);

  QLabel* labStart;
  QLabel* labStart2;
  QLabel* labS;
  TMaskEdit* ediFrom;
  QSpinBox* spinFrom;
  TSpeedButton97* btnMore;
  TSpeedButton97* btnLess;
  QSpinBox* spinTo;
  TMaskEdit* ediTo;
  QLabel* labG;
  TGradient* gradVorl;
  TGradient* gradMean;
  TGradient* gradNach;
  QLabel* labVorl;
  QLabel* labMean;
  QLabel* labNach;
  QLabel* labTime;
  QLabel* labDevice;
  TEnhComboBox* reclst;
  QLabel* labQuality;
  TEnhComboBox* boxQualities;

  // Fills the window for Rec's broadcast and, with ShowDialog, shows it modally. True when the
  // recording is to be planned: Rec then holds the title, the recording window, the recorder
  // and the quality, and the recorder's own set-up check has passed.
  bool Execute(bool ShowDialog, TRec& Rec);

  // The recording window as the fields now give it.
  TDateTime RecordStart() const { return start_; }
  TDateTime RecordEnd() const { return end_; }
  // The recorders offered, in the order of reclst.
  const std::vector<TRecorder*>& OfferedRecorders() const { return offered_; }

  void FormCreate() override;
  void ApplySkin() override;

  void btnMoreClick();
  void btnLessClick();
  void SpinChange();
  void EditTimeChange();
  void FillQualities();
  void UpdateTimes();

private:
  void CreateTimeControls();
  void CreateChoiceControls();
  void FillRecorders(const TTVDat& Cast);
  void ShowRecordWindow();
  void ShowTimeBar();

  TRecordingServices services_;
  TRec* rec_ = nullptr;
  TDateTime castStart_ = 0, castEnd_ = 0;
  TDateTime start_ = 0, end_ = 0;
  bool minutesChangedLast_ = true;
  bool busy_ = false;
  std::vector<TRecorder*> offered_;
  std::vector<TQualityLevel> qualities_;
};

// Plans the recording of Cast: the dialog (or, without ShowDialog, its defaults) and then the
// user marks store, which hands the recording to its recorder. Nothing while the store is
// locked or without a broadcast.
void ShowSetRecordTime(QWidget* Owner, const TTVDat* Cast, const TRecordingServices& Services, bool ShowDialog);

}  // namespace qv
