/*
 * Reads and writes text on Qt's application clipboard, converting between QString and UTF-8
 * strings; Default hands out one shared object, made on first use.
 */
#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace qv {
namespace {

class TQtClipboard : public TClipboard {
public:
  std::string Text() const override { return QGuiApplication::clipboard()->text().toStdString(); }
  void SetText(const std::string& text) override { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }
};

}  // namespace

TClipboard& TClipboard::Default() {
  static TQtClipboard clipboard;
  return clipboard;
}

}  // namespace qv
