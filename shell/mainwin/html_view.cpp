/*
 * Shows given HTML and decides itself what a clicked link does.
 */
#include "shell/mainwin/html_view.h"

#include "platform/gui/shell_open.h"

namespace qv {

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
  // QTextBrowser still emits anchorClicked with this off but no longer loads the target, which
  // leaves the handler below in charge.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const std::string address = url.toString().toStdString();
    if (!IsWebAddress(address)) return;
    if (OnLinkClicked) {
      OnLinkClicked(address);
    } else {
      OpenWebAddress(address);
    }
  });
}

void THtmlView::SetHtml(const std::string& Html) { setHtml(QString::fromStdString(Html)); }

}  // namespace qv
