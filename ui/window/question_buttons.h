#pragma once
// The standard buttons of the program's message boxes: which set bit makes which button, its
// caption text and the modal result it gives, in their order from left to right, and the
// results of Esc and Enter for a set of buttons.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace qv {

// The platform's message-dialog buttons (bit numbers of the button set).
enum TMsgDlgBtn : std::uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
using TMsgDlgButtons = std::uint16_t;

constexpr TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn button : buttons) set |= static_cast<TMsgDlgButtons>(1u << button);
  return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn button) { return (set >> button) & 1u; }

// The kinds of message (the first parameter of the dialogs).
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

struct TQuestionButton {
  TMsgDlgBtn Button;
  std::int32_t CaptionText;
  int Result;
};

inline constexpr std::array<TQuestionButton, 8> QuestionButtons = {{
    {mbYes, 114010502, 6},
    {mbOK, 114010500, 1},
    {mbNo, 114010503, 7},
    {mbAll, 114010504, 8},
    {mbCancel, 114010501, 2},
    {mbAbort, 114010506, 3},
    {mbIgnore, 114010507, 5},
    {mbRetry, 114010508, 4},
}};

// The caption text of the window for a kind of message; 0 for the custom kind, which keeps it.
std::int32_t QuestionCaptionText(std::uint8_t dlgType);

// The modal result of Esc (0: Esc does nothing) and of Enter (0: nothing) for a button set.
int EscapeResult(TMsgDlgButtons buttons);
int EnterResult(TMsgDlgButtons buttons);

// Left and width of button i of n in a window of the given width; the buttons are centred and
// between 80 and 100 pixels wide.
struct TButtonSpan {
  int Left = 0, Width = 0;
  friend bool operator==(const TButtonSpan&, const TButtonSpan&) = default;
};
TButtonSpan QuestionButtonSpan(int windowWidth, int count, int index);

}  // namespace qv
