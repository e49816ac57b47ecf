#pragma once
// What the two question dialogs share: the work panel with its gradient, the message label and
// the four icons, the row of standard buttons built for each question, Esc and Enter (the close
// title button counts as Esc), and the modal run that places the buttons, gives them
// accelerator letters, centres the window on the primary work area and frees the buttons
// afterwards, so one instance serves question after question.
#include <cstdint>
#include <string>
#include <vector>

#include <QLabel>

#include "ui/window/frm_standard_win.h"
#include "ui/window/question_buttons.h"

namespace qv {

class TGradient;
class TSpeedButton97;

// A message as shown: "|" stands for a line break.
inline QString QuestionText(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

class TQuestionBase : public TfrmStandardWin {
public:
  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labQuest;
  QLabel* imgCustom;
  QLabel* imgError;
  QLabel* imgInfo;
  QLabel* imgWarning;

  // The buttons of the running question, left to right; empty between questions.
  std::vector<TSpeedButton97*> ButtonList;
  TMsgDlgButtons DlgButtons = 0;

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
  // The form's client size and its work panel's size at design time.
  TQuestionBase(QSize clientSize, QSize workPanelSize, QWidget* parent);

  // The buttons of the set, the icon of the kind and the kind's caption; then ApplySkin.
  void PrepareQuestion(std::uint8_t DlgType, TMsgDlgButtons Buttons);
  // Places the buttons, runs the dialog modally and frees the buttons; the modal result.
  int RunQuestion();

private:
  void EscapePressed();
};

}  // namespace qv
