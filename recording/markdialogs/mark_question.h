#pragma once
// The questions of the mark dialogs and commands, on the shared question window or, where a
// question asks for it or none exists, on a window made for the one question.
#include <cstdint>
#include <string>

#include "ui/window/question_buttons.h"

namespace qv {

// The modal result of the answer; "|" in Text is a line break.
int AskMarkQuestion(bool Shared, const std::string& Title, const std::string& Text, std::uint8_t DlgType,
                    TMsgDlgButtons Buttons);

}  // namespace qv
