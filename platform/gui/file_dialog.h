#pragma once
// The file dialog every window opens to choose one file. Quorvane speaks German whatever the
// desktop's language: the dialog is Qt's own rather than the desktop's, and shows the German
// texts Qt ships for it (its caption, labels, buttons and questions).
#include <string>

class QWidget;

namespace qv {

enum class TFileChoice { Open, Save };

struct TFileRequest {
  TFileChoice Choice = TFileChoice::Open;
  std::string Folder{};   // where the dialog starts; empty: the working folder
  std::string Filters{};  // Qt's form: "Textdateien  (*.txt);;Alle Dateien  (*)"
  std::string DefaultSuffix{};       // given to a name typed without an extension
  bool AskBeforeReplacing = true;  // saving: the dialog asks before it takes an existing file
};

// The chosen path; empty when the user cancelled.
std::string RunFileDialog(QWidget* Owner, const TFileRequest& Request);

}  // namespace qv
