#pragma once
// TfrmDefineGroup: the small modal dialog in which the user creates channel groups, renames,
// reorders and deletes them. It changes the groups of the set-up it is given at once (the
// channel configuration passes its working copy); which channels a group holds is edited there.
// Names may repeat, so every change goes by the group's position.
#include <string>

#include <QLineEdit>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TChSetup;
class TGradient;
class TGroupListBox;
class TSpeedButton97;

class TfrmDefineGroup : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 450, WorkHeight = 300;
  static constexpr int NameLength = 40;

  explicit TfrmDefineGroup(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* labExpl;
  QLineEdit* ediNew;
  TSpeedButton97* btnNewGroup;
  TSpeedButton97* btnRename;
  TGroupListBox* boxGroups;
  TSpeedButton97* btnChForw;
  TSpeedButton97* btnChBack;
  TSpeedButton97* btnDelete;
  TSpeedButton97* btnClose;

  TChSetup* Setup = nullptr;
  bool Changed = false;
  // The name given last by a create or a rename; empty after a delete.
  std::string GroupName;

  // True when any group was created, renamed, moved or deleted.
  bool Execute(TChSetup& Setup);

  // Shows Setup's groups without running the dialog (Execute does it first).
  void Prepare(TChSetup& Setup);
  int SelectedIndex() const;
  void UpdateButtons();
  void ediNewChange();
  void btnNewGroupClick();
  void boxGroupsClick();
  void btnRenameClick();
  void btnChForwClick();
  void btnChBackClick();
  void btnDeleteClick();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  void FillGroups();
  void ExchangeRows(int A, int B);
  void PlaceControls();
};

}  // namespace qv
