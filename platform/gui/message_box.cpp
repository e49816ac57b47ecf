#include "platform/gui/message_box.h"

#include <QMessageBox>
#include <QString>

namespace qv {
namespace {

class TQtMessageBox : public TMessageBox {
public:
  // Only the OK box with an error icon is asked for so far.
  int Show(const std::string& text, const std::string& caption, unsigned flags) override {
    QMessageBox box((flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
    return IDOK;
  }
};

}  // namespace

TMessageBox& TMessageBox::Default() {
  static TQtMessageBox box;
  return box;
}

}  // namespace qv
