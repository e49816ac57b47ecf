#include "recording/recorderdialogs/frm_named_dialog.h"

namespace qv {

void TfrmNamedDialog::SetNamedCaption(const std::string& Name) {
  name_ = Name;
  ApplyLanguage();
}

void TfrmNamedDialog::ApplyLanguage() {
  // The caption label takes the caption before the language would replace it.
  SetCaption(name_);
  TfrmRecordDialog::ApplyLanguage();
  SetCaption(name_);
}

}  // namespace qv
