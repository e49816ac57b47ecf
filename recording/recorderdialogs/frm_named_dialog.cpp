/*
 * Keeps a recorder's name as the caption across language changes, recognises the notice that this
 * recorder is going, and asks confirmation questions.
 */
#include "recording/recorderdialogs/frm_named_dialog.h"

#include "platform/core/program_messages.h"
#include "ui/window/frm_question.h"

namespace qv {

void TfrmNamedDialog::SetNamedCaption(const std::string& Name) {
  name_ = Name;
  ApplyLanguage();
}

void TfrmNamedDialog::ApplyLanguage() {
  // The caption label takes the caption before the language would replace it.
  SetCaption(name_);
  TfrmRecordDialog::ApplyLanguage();
  SetCaption(name_);
}

// A WParam of 0 concerns every recorder: for RecorderID 7, the values 0 and 7 give true and 5
// gives false.
bool TfrmNamedDialog::RecorderLeaves(std::int32_t RecorderID, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return Msg == WM_QV_RECORDERSCHANGED && LParam == rcFinalising &&
         (WParam == 0 || static_cast<std::int32_t>(WParam) == RecorderID);
}

int AskRecorderQuestion(QWidget* Owner, const std::string& Title, const std::string& Text, TMsgDlgButtons Buttons) {
  TfrmQuestion question(Owner);
  return question.Execute(Title, Text, mtConfirmation, Buttons);
}

}  // namespace qv
