#include "platform/gui/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace qv {
namespace {

class TDesktopShellOpen : public TShellOpen {
public:
  int Open(const std::string& target) override {
    const QString text = QString::fromStdString(target);
    const QUrl url = QUrl(text, QUrl::StrictMode);
    // A one-letter scheme would be a drive letter, never a URL.
    const bool isUrl = url.isValid() && url.scheme().size() > 1;
    if (!isUrl && !QFileInfo::exists(text)) return SE_ERR_FNF;
    return QDesktopServices::openUrl(isUrl ? url : QUrl::fromLocalFile(text)) ? ShellOpenSucceeded : SE_ERR_NOASSOC;
  }
};

}  // namespace

TShellOpen& TShellOpen::Default() {
  static TDesktopShellOpen shell;
  return shell;
}

}  // namespace qv
