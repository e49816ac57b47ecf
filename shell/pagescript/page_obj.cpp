/*
 * Ties a script control's widget to the life of its record and groups the control types for the
 * code that applies captions, fonts and flags.
 */
#include "shell/pagescript/page_obj.h"

namespace qv {

TPageObj::TPageObj(QWidget* control, TScriptControlType type) : Control(control), Type(type) {}

// The host may have deleted its child already; the QPointer is then null and the delete does
// nothing.
TPageObj::~TPageObj() { delete Control.data(); }

bool TPageObj::IsButton() const {
  return Type == TScriptControlType::Button || Type == TScriptControlType::BackButton ||
         Type == TScriptControlType::ForwardButton;
}

bool TPageObj::IsSpeedButton() const {
  return Type == TScriptControlType::SkinSpeedButton || Type == TScriptControlType::SpeedButton;
}

bool TPageObj::IsLabel() const { return Type == TScriptControlType::Label || Type == TScriptControlType::Hyperlink; }

}  // namespace qv
