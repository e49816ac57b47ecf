/*
 * Puts one modal question to the window it picks; a window made here lives just for the call.
 */
#include "recording/markdialogs/mark_question.h"

#include "recording/markdialogs/mark_services.h"
#include "ui/window/frm_question.h"

namespace qv {

int AskMarkQuestion(bool Shared, const std::string& Title, const std::string& Text, std::uint8_t DlgType,
                    TMsgDlgButtons Buttons) {
  // Shared is the caller's wish, shared the window; it takes both.
  if (TfrmQuestion* shared = MarkServices().QuestionWindow; Shared && shared)
    return shared->Execute(Title, Text, DlgType, Buttons);
  TfrmQuestion question;
  return question.Execute(Title, Text, DlgType, Buttons);
}

}  // namespace qv
