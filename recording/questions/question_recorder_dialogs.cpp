/*
 * Each call builds its own TQuestionDialog2 on the stack and blocks in Execute until the user
 * answers, so no dialog state lasts from one question to the next.
 */
#include "recording/questions/question_recorder_dialogs.h"

#include "ui/window/question_dialog2.h"

namespace qv {

TDateTime TQuestionRecorderDialogs::ShowTaskFailure(const std::string& Text, const std::string& TimeLabel,
                                                    const std::string& Details, bool OfferTimeChoice) {
  TQuestionDialog2 dialog;
  dialog.ShowTimeChoice = OfferTimeChoice;
  dialog.TimeText = TimeLabel;
  dialog.Execute(Text, Details, mtError, MsgDlgButtons({mbOK}));
  // TimeValue is read after Execute has returned; without the time choice the result is 0,
  // whatever the dialog holds.
  return OfferTimeChoice ? dialog.TimeValue : 0;
}

void TQuestionRecorderDialogs::ShowRecorderMessage(const std::string& Text, std::int32_t DialogType) {
  TQuestionDialog2 dialog;
  dialog.Execute(Text, "", static_cast<std::uint8_t>(DialogType), MsgDlgButtons({mbOK}));
}

bool TQuestionRecorderDialogs::AskYesNo(const std::string& Text, const std::string& Details) {
  TQuestionDialog2 dialog;
  return dialog.Execute(Text, Details, mtWarning, MsgDlgButtons({mbYes, mbNo})) == mrYes;
}

}  // namespace qv
