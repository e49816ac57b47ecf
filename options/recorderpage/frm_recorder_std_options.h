#pragma once
// TfrmRecorderStdOptions: the standard margins of every new recording, in minutes: how much
// earlier a recording starts (a negative start value) and how much later it ends than the
// broadcast. The dialog writes no settings; the caller keeps the values.
#include <QLabel>
#include <QSpinBox>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TfrmRecorderStdOptions : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 440, WorkHeight = 250;
  static constexpr int MarginLimit = 99;

  explicit TfrmRecorderStdOptions(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* Image;
  QLabel* labExpl;
  QLabel* labExpl2;
  QLabel* labStart;
  QSpinBox* ediStart;
  QLabel* Label8;
  QLabel* labSEx;
  QLabel* labStop;
  QSpinBox* ediEnd;
  QLabel* Label9;
  QLabel* labEEx;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Shows both margins and runs modally; on OK they come back as the user left them.
  bool Execute(int& StartMargin, int& EndMargin);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
};

}  // namespace qv
