#pragma once
// The recorder manager's questions in the program's own question dialogs: a failed task with
// the choice to mute the recorder for a while, a recorder's message, the question before
// closing with tasks still queued. The host installs it as TRecorders::Dialogs.
#include "recording/manager/recorder_dialogs.h"

namespace qv {

class TQuestionRecorderDialogs : public TRecorderDialogs {
public:
  TDateTime ShowTaskFailure(const std::string& Text, const std::string& TimeLabel, const std::string& Details,
                            bool OfferTimeChoice) override;
  void ShowRecorderMessage(const std::string& Text, std::int32_t DialogType) override;
  bool AskYesNo(const std::string& Text, const std::string& Details) override;
};

}  // namespace qv
