/*
 * Translates the platform's flags into a Qt message box, runs it modally and translates the
 * pressed button back into an ID.
 */
#include "platform/gui/message_box.h"

#include <QMessageBox>
#include <QString>

namespace qv {
namespace {

QMessageBox::Icon IconOf(unsigned flags) {
  // The icon is a number within the masked bits, not a set of flags: a warning, 0x30, contains the
  // bits of both error and question.
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

class TQtMessageBox : public TMessageBox {
public:
  // Yes and No, or one button: OK, Abort or Cancel.
  int Show(const std::string& text, const std::string& caption, unsigned flags) override {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    int answer = IDOK;
    // The low four bits choose the button set, and Yes/No wins over the single-button flags.
    const bool yesNo = (flags & 0xF) == MB_YESNO;
    if (yesNo) {
      buttons = QMessageBox::Yes | QMessageBox::No;
    } else if (flags & MBX_ABORTONLY) {
      buttons = QMessageBox::Abort;
      answer = IDABORT;
    } else if (flags & MBX_CANCELONLY) {
      buttons = QMessageBox::Cancel;
      answer = IDCANCEL;
    }
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text), buttons);
    const int pressed = box.exec();
    // Whatever is not Yes counts as No; a box with one button gives its fixed answer however it
    // was closed.
    if (yesNo) return pressed == QMessageBox::Yes ? IDYES : IDNO;
    return answer;
  }
};

}  // namespace

TMessageBox& TMessageBox::Default() {
  static TQtMessageBox box;
  return box;
}

}  // namespace qv
