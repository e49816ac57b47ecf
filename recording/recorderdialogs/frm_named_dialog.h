#pragma once
// The frame of the recorder windows that show one recorder: its name is their caption instead
// of a text of the language, and they go when the recorder goes.
#include <cstdint>
#include <string>

#include "platform/core/messages.h"
#include "ui/window/question_buttons.h"

#include "recording/recdialogs/frm_record_dialog.h"

namespace qv {

class TfrmNamedDialog : public TfrmRecordDialog {
public:
  using TfrmRecordDialog::TfrmRecordDialog;

  void SetNamedCaption(const std::string& Name);
  // The manager's notice that the recorder is being switched off or the program ends.
  static bool RecorderLeaves(std::int32_t RecorderID, UINT Msg, WPARAM WParam, LPARAM LParam);
  void ApplyLanguage() override;

private:
  std::string name_;
};

// The program's question window with a confirmation icon; the modal result of the answer.
int AskRecorderQuestion(QWidget* Owner, const std::string& Title, const std::string& Text, TMsgDlgButtons Buttons);

}  // namespace qv
