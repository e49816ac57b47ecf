/*
 * Runs a modal dialog for choosing one file and returns its path, or an empty string when nothing
 * was accepted. A scope object installs Qt's German translator before the dialog is built and
 * removes it on return.
 */
#include "platform/gui/file_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv {
namespace {

// Qt's German texts, in force while a dialog is open; where the platform lacks them the dialog
// keeps Qt's built-in ones.
class TGermanQtTexts {
public:
  TGermanQtTexts() {
    if (translator_.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installed_ = QCoreApplication::installTranslator(&translator_);
  }
  ~TGermanQtTexts() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
  }
  TGermanQtTexts(const TGermanQtTexts&) = delete;
  TGermanQtTexts& operator=(const TGermanQtTexts&) = delete;

private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace

std::string RunFileDialog(QWidget* Owner, const TFileRequest& Request) {
  // Declared before the dialog and so destroyed after it: the translator stays installed for the
  // dialog's whole life.
  const TGermanQtTexts german;
  QFileDialog dialog(Owner, QString(), QString::fromStdString(Request.Folder), QString::fromStdString(Request.Filters));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool save = Request.Choice == TFileChoice::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile accepts a typed name that does not exist yet, which saving needs; ExistingFile refuses
  // one.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt's option switches the question off, hence the negation.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !Request.AskBeforeReplacing);
  if (!Request.DefaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(Request.DefaultSuffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace qv
