#pragma once
// The frame of the recorder windows that carry a recorder's name as their caption instead of
// a text of the language.
#include <string>

#include "recording/recdialogs/frm_record_dialog.h"

namespace qv {

class TfrmNamedDialog : public TfrmRecordDialog {
public:
  using TfrmRecordDialog::TfrmRecordDialog;

  void SetNamedCaption(const std::string& Name);
  void ApplyLanguage() override;

private:
  std::string name_;
};

}  // namespace qv
