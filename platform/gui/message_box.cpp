#include "platform/gui/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

namespace qv {
namespace {

class TQtMessageBox : public TMessageBox {
public:
  void Show(const std::string& text) override {
    QMessageBox::information(nullptr, QGuiApplication::applicationDisplayName(), QString::fromStdString(text));
  }
};

}  // namespace

TMessageBox& TMessageBox::Default() {
  static TQtMessageBox box;
  return box;
}

}  // namespace qv
