#pragma once
// TfrmSetRemindTime: when a reminder fires. The user picks a lead before the broadcast's start
// from a fixed list and whether the reminder sounds again at the start; the reminder changes
// only on OK, which also makes the choice the default for the next reminder.
#include <QLabel>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TEnhComboBox;
class TGradient;
class TRem;
class TSpeedButton97;

class TfrmSetRemindTime : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 490, WorkHeight = 258;

  explicit TfrmSetRemindTime(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* labTitel;
  QLabel* labStart;
  QLabel* Label1;
  QLabel* Label2;
  TEnhComboBox* boxBefore;
  TSpeedButton97* btnRemindAgain;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Shows the reminder's broadcast, preselects its lead and runs modally; true on OK. The
  // reminder is only read, before the dialog shows.
  bool Ask(const TRem& Rem);
  // The confirmed choice into a reminder of the broadcast shown: DueTime, RemindAgain and
  // Flag4, and the defaults into the settings. A stored reminder is looked up again after the
  // dialog and changed under the reminders' lock by the caller.
  void WriteBack(TRem& Rem);
  // Ask, and on OK WriteBack into the same reminder; the outcome of Ask. False for a null
  // reminder.
  bool Execute(TRem* Rem);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  void boxBeforeChange();
  // Arial, or Arial Narrow when the title does not fit the panel.
  void FitTitle();

  bool started_ = false;  // the broadcast of the running Execute has begun
};

}  // namespace qv
