#pragma once
// The building blocks the program's dialogs and option pages share: their labels and skinned
// buttons, the work panel in the skin's window colour and its place on the base window, and the
// colours set on a control.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <QLabel>
#include <QPalette>
#include <QRect>

#include "foundation/graphics/color.h"
#include "ui/buttons/fit_check_buttons.h"

namespace qv {

class TfrmStandardWin;
class TSpeedButton97;

inline constexpr std::int32_t OkButtonText = 114010500;
inline constexpr std::int32_t CancelButtonText = 114010501;

// A plain-text label over its parent's ground; its text comes from the language when Tag is not
// 0.
QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag = 0);
QLabel* NewDialogLabel(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds);
// A push button with the glyph look the skin dresses; Caption ("&" before the accelerator)
// stands until the language gives the text of Tag. Bounds left to a later layout are QRect():
// "{}" names neither overload.
TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, std::string_view Caption);
TSpeedButton97* NewDialogButton(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds);
// A button that stays down: in Group, and released by a second click when AllowAllUp.
TSpeedButton97* NewToggleButton(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Bounds, int Group,
                                bool AllowAllUp);
// The panel that carries every control of a dialog.
QWidget* NewWorkPanel(QWidget* Parent, int Width, int Height);
// The work panel on the base window's work rectangle, unless the window is minimized.
void PlaceWorkPanel(const TfrmStandardWin& Window, QWidget* Panel);
// "btnCheckStd" on the option buttons: the check glyph of the skin at the button's own place
// (the skin's entry has the glyph's size).
void SkinCheckButtons(std::initializer_list<TSpeedButton97*> Buttons);
// The window's components in the language, its caption text CaptionId.
void TranslateDialog(TfrmStandardWin& Window, std::int32_t CaptionId);
// Enter clicks Ok, Esc clicks Cancel, and the key is spent; a disabled button does nothing and
// leaves the key to the focused control.
void ClickForKey(int& Key, TSpeedButton97* Ok, TSpeedButton97* Cancel);
// The skin's window colour on the work panel and "btnDefaultStandard" on the buttons.
void SkinWorkPanel(QWidget* Panel, std::initializer_list<TSpeedButton97*> DefaultButtons);
void SetControlColor(QWidget& Control, QPalette::ColorRole Role, TColor Color);
// The colour a field's text is painted in; a spin box paints it with its edit line, which the
// skin gives a palette of its own.
void SetFieldTextColor(QWidget& Field, TColor Color);

}  // namespace qv
