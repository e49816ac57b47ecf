#pragma once
// The larger message box: a message, an optional second text and an optional choice of a delay
// (1 or 10 minutes, 1 or 10 hours) for a caller that postpones something. Each caller makes one,
// sets ShowTimeChoice and TimeText, calls Execute and reads the results.
#include <string>

#include "platform/core/clock.h"
#include "ui/window/question_base.h"

namespace qv {

class TEnhComboBox;

class TQuestionDialog2 : public TQuestionBase {
public:
  explicit TQuestionDialog2(QWidget* parent = nullptr);

  TGradient* Gradient2;
  QLabel* labHint;
  QLabel* labTime;
  TEnhComboBox* TimeBoxShort;

  bool ShowTimeChoice = false;
  std::string TimeText;
  // After Execute with the choice shown: the row chosen (0..4; -1 before) and its delay in days.
  int TimeIndex = -1;
  TDateTime TimeValue = 0;

  void FormCreate() override;
  void LayoutWindow() override;

  // Details, when not empty, is shown below the message; "|" is a line break in both.
  int Execute(const std::string& Text, const std::string& Details, std::uint8_t DlgType, TMsgDlgButtons Buttons);
};

}  // namespace qv
