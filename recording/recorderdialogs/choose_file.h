#pragma once
// The platform's file dialog for one file kind: Description names the kind, Extension (no
// dot) its files. The chosen path; empty when the user cancelled.
#include <string>

#include "platform/gui/file_dialog.h"

namespace qv {

std::string ChooseFile(QWidget* Owner, TFileChoice Choice, const std::string& Folder, const std::string& Description,
                       const std::string& Extension);

}  // namespace qv
