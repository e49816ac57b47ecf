#pragma once
// The platform's file dialog for one file kind: Description names the kind, Extension (no
// dot) its files. The chosen path; empty when the user cancelled.
#include <string>

class QWidget;

namespace qv {

enum class TFileChoice { Open, Save };

std::string ChooseFile(QWidget* Owner, TFileChoice Choice, const std::string& Folder, const std::string& Description,
                       const std::string& Extension);

}  // namespace qv
