/*
 * Holds the rules of a question's buttons as functions without state: which result Esc and Enter
 * give, and where each button goes. A 0 means no result or no caption, and the dialog then changes
 * nothing.
 */
#include "ui/window/question_buttons.h"

#include <bit>
#include <utility>

#include "foundation/base/number_utils.h"

namespace qv {

std::int32_t QuestionCaptionText(std::uint8_t dlgType) { return dlgType <= mtConfirmation ? 114010600 + dlgType : 0; }

// The order matters: Yes, No and Cancel together give 2 for Cancel, not 7 for No.
int EscapeResult(TMsgDlgButtons buttons) {
  if (HasButton(buttons, mbAbort)) return 3;
  if (HasButton(buttons, mbCancel)) return 2;
  if (HasButton(buttons, mbNo)) return 7;
  return 0;
}

int EnterResult(TMsgDlgButtons buttons) {
  if (HasButton(buttons, mbYes)) return 6;
  if (HasButton(buttons, mbOK)) return 1;
  constexpr TMsgDlgButtons known = MsgDlgButtons({mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll});
  // Only a box with one button takes Enter as that button.
  if (std::popcount(static_cast<unsigned>(buttons & known)) != 1) return 0;
  constexpr std::pair<TMsgDlgBtn, int> single[] = {{mbAll, 8}, {mbRetry, 4}, {mbIgnore, 5},
                                                  {mbCancel, 2}, {mbAbort, 3}, {mbNo, 7}};
  for (const auto& [button, result] : single)
    if (HasButton(buttons, button)) return result;
  return 0;
}

TButtonSpan QuestionButtonSpan(int windowWidth, int count, int index) {
  // No buttons: nothing to share the width by.
  if (count <= 0) return {};
  const int width = ClampInt(static_cast<int>((windowWidth - 200) / static_cast<double>(count)), 80, 100);
  // A window 500 wide with three buttons gives a width of 100 and left edges at 93, 198 and 303.
  return {windowWidth / 2 - (count * (width + 5)) / 2 + (width + 5) * index, width};
}

}  // namespace qv
