#include "platform/gui/shell_open.h"

#include "platform/core/process.h"

#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace qv {
namespace {

// The desktop's opener, xdg-open, started with the target as its one argument and never through
// a shell. Files go as absolute paths, so that no target can read as one of its options.
class TDesktopShellOpen : public TShellOpen {
public:
  int Open(const std::string& target) override {
    const QString text = QString::fromStdString(target);
    const QUrl url = QUrl(text, QUrl::TolerantMode);
    // A one-letter scheme would be a drive letter, never a URL.
    const bool isUrl = url.isValid() && url.scheme().size() > 1;
    const QFileInfo file(text);
    if (!isUrl && !file.exists()) return SE_ERR_FNF;
    const std::string argument = isUrl ? url.toString(QUrl::FullyEncoded).toStdString() : file.absoluteFilePath().toStdString();
    return TProcess::Start("xdg-open", {argument}).Started() ? ShellOpenSucceeded : SE_ERR_NOASSOC;
  }
};

}  // namespace

int OpenWebAddress(const std::string& address) {
  if (!IsWebAddress(address)) return 0;
  return ShellOpen(WithWebScheme(address));
}

TShellOpen& TShellOpen::Default() {
  static TDesktopShellOpen shell;
  return shell;
}

}  // namespace qv
