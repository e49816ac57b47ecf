#pragma once
// TfrmRecorderConfig: the user's active recorder interfaces, primary first, with logo, name,
// version, ID and state; add, remove, make primary, set up, view and map them. Every change
// goes straight to the recorder manager; the list is refilled when the manager reports a
// change (WM_QV_RECORDERSCHANGED with 1).
#include <cstdint>

#include <QLabel>

#include "recording/recdialogs/frm_record_dialog.h"
#include "recording/recorderdialogs/recorder_dialog_services.h"
#include "recording/recorderdialogs/recorder_list.h"

namespace qv {

class TSpeedButton97;

class TfrmRecorderConfig : public TfrmRecordDialog {
public:
  static constexpr int RowHeight = 70;

  TfrmRecorderConfig(TRecorderDialogServices Services, QWidget* Parent = nullptr);
  ~TfrmRecorderConfig() override;

  QLabel* labEx;
  QLabel* labExpl2;
  TRecorderList* vtv;
  TSpeedButton97* btnAdd;
  TSpeedButton97* btnDelete;
  TSpeedButton97* btnSetup;
  TSpeedButton97* btnChnMap;
  TSpeedButton97* btnPrimary;
  TSpeedButton97* btnView;

  void Execute();
  void FillList();
  void UpdateButtons();
  int SelectionIndex() const { return selection_; }

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
  void btnAddClick();
  void btnDeleteClick();
  void btnPrimaryClick();
  void btnSetupClick();
  void btnViewClick();
  void btnChnMapClick();
  void vtvChange();

  TRecorderDialogServices services_;
  int selection_ = -1;
  bool filling_ = false;
};

}  // namespace qv
