#include "recording/recorderdialogs/choose_file.h"

#include <QFileDialog>

namespace qv {

std::string ChooseFile(QWidget* Owner, TFileChoice Choice, const std::string& Folder, const std::string& Description,
                       const std::string& Extension) {
  const QString filter = QString::fromStdString(Description + "  (*." + Extension + ")");
  QFileDialog dialog(Owner, QString(), QString::fromStdString(Folder), filter);
  if (Choice == TFileChoice::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace qv
