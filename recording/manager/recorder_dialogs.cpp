/*
 * Shows the recorder manager's failures, messages and yes/no questions in plain platform message
 * boxes, for use when the host has installed no dialogs of its own.
 */
#include "recording/manager/recorder_dialogs.h"

#include "platform/gui/message_box.h"

namespace qv {
namespace {

unsigned IconOfDialogType(std::int32_t DialogType) {
  switch (DialogType) {
    case 0:
      return MB_ICONWARNING;
    case 1:
      return MB_ICONERROR;
    case 2:
      return MB_ICONINFORMATION;
    // Type 3 and any number outside the known ones get the question icon, so an unexpected type
    // still shows a box.
    default:
      return MB_ICONQUESTION;
  }
}

// Empty details add nothing, so no blank lines trail the text.
std::string WithDetails(const std::string& Text, const std::string& Details) {
  return Details.empty() ? Text : Text + "\n\n" + Details;
}

}  // namespace

TDateTime TRecorderDialogs::ShowTaskFailure(const std::string& Text, const std::string& /*TimeLabel*/,
                                            const std::string& Details, bool /*OfferTimeChoice*/) {
  // The plain box has no time choice.
  MessageBox(WithDetails(Text, Details), "", MB_OK | MB_ICONERROR);
  // With 0 the caller leaves the recorder's mute time as it was.
  return 0;
}

void TRecorderDialogs::ShowRecorderMessage(const std::string& Text, std::int32_t DialogType) {
  MessageBox(Text, "", MB_OK | IconOfDialogType(DialogType));
}

// Any result other than IDYES counts as no.
bool TRecorderDialogs::AskYesNo(const std::string& Text, const std::string& Details) {
  return MessageBox(WithDetails(Text, Details), "", MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace qv
