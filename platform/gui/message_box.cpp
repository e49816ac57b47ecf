#include "platform/gui/message_box.h"

#include <QMessageBox>
#include <QString>

namespace qv {
namespace {

class TQtMessageBox : public TMessageBox {
public:
  // One button: OK, Abort or Cancel; an error, a warning or no icon.
  int Show(const std::string& text, const std::string& caption, unsigned flags) override {
    const unsigned icon = flags & MB_ICONMASK;
    const QMessageBox::Icon shown = icon == MB_ICONWARNING ? QMessageBox::Warning
                                    : icon == MB_ICONERROR ? QMessageBox::Critical
                                                           : QMessageBox::NoIcon;
    QMessageBox::StandardButton button = QMessageBox::Ok;
    int answer = IDOK;
    if (flags & MBX_ABORTONLY) {
      button = QMessageBox::Abort;
      answer = IDABORT;
    } else if (flags & MBX_CANCELONLY) {
      button = QMessageBox::Cancel;
      answer = IDCANCEL;
    }
    QMessageBox box(shown, QString::fromStdString(caption), QString::fromStdString(text), button);
    box.exec();
    return answer;
  }
};

}  // namespace

TMessageBox& TMessageBox::Default() {
  static TQtMessageBox box;
  return box;
}

}  // namespace qv
