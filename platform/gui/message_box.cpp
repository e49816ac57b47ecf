#include "platform/gui/message_box.h"

#include <QMessageBox>
#include <QString>

namespace qv {
namespace {

class TQtMessageBox : public TMessageBox {
public:
  int Show(const std::string& text, const std::string& caption, unsigned flags) override {
    const bool yesNo = (flags & 0xF) == MB_YESNO;
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int answer = box.exec();
    if (!yesNo) return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
  }

private:
  static QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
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
};

}  // namespace

TMessageBox& TMessageBox::Default() {
  static TQtMessageBox box;
  return box;
}

}  // namespace qv
