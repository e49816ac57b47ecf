#pragma once
// TfrmRecorderAdd: picks one of the installed recorder interfaces that is not active yet. It
// lists every recorder the manager found in the interface folders and not in its active list,
// in the manager's order, with logo, name, version and description.
#include <QLabel>

#include "recording/recdialogs/frm_record_dialog.h"
#include "recording/recorderdialogs/recorder_list.h"

namespace qv {

class TRecorder;
class TRecorders;

class TfrmRecorderAdd : public TfrmRecordDialog {
public:
  static constexpr int RowHeight = 54;

  TfrmRecorderAdd(TRecorders* Recorders, QWidget* Parent = nullptr);

  QLabel* labEx2;
  TRecorderList* vtv;

  // True on OK; the chosen recorder is then ChosenRecorder().
  bool Execute();
  TRecorder* ChosenRecorder() const { return chosen_; }

  void FillList();
  void FormCreate() override;
  void LayoutWindow() override;

private:
  void vtvChange();

  TRecorders* recorders_;
  TRecorder* chosen_ = nullptr;
};

}  // namespace qv
