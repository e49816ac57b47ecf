#pragma once
// The program's general question and message box: a message with an icon and a row of standard
// buttons; Execute returns the modal result of the button chosen. The start window keeps one
// instance (QuestionWindow) for the whole run; others are made for one question.
#include <string>

#include "ui/window/question_base.h"

namespace qv {

class TfrmQuestion : public TQuestionBase {
public:
  explicit TfrmQuestion(QWidget* parent = nullptr);

  // Title, when not empty, replaces the caption of the kind in the title bar; "|" in Text is a
  // line break.
  int Execute(const std::string& Title, const std::string& Text, std::uint8_t DlgType, TMsgDlgButtons Buttons);
};

}  // namespace qv
