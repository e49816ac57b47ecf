#pragma once
// The questions and messages of the recorder manager. The host installs the program's question
// dialogs; without them the platform's message box serves. Main thread only.
#include <cstdint>
#include <string>

#include "platform/core/clock.h"

namespace qv {

class TRecorderDialogs {
public:
  virtual ~TRecorderDialogs() = default;
  // A failed task, with the error as details. With OfferTimeChoice the user may mute this
  // recorder's failures for a while (TimeLabel names the choice): the chosen span in days, 0
  // for none.
  virtual TDateTime ShowTaskFailure(const std::string& Text, const std::string& TimeLabel,
                                    const std::string& Details, bool OfferTimeChoice);
  // A recorder's own message for the user, of a dialog type (0 warning, 1 error, 2 information,
  // 3 confirmation).
  virtual void ShowRecorderMessage(const std::string& Text, std::int32_t DialogType);
  // A yes/no question with details; true for yes.
  virtual bool AskYesNo(const std::string& Text, const std::string& Details);
};

}  // namespace qv
