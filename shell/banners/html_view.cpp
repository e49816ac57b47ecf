/*
 * Shows a page whose pictures come through loadResource and AddPicture. SetHtml goes first, as it
 * sets the base address; PictureAddresses then lists what to fetch, resolved against that base,
 * and AddPicture takes each picture under the same resolved address. Until then a transparent
 * pixel holds its place.
 */
#include "shell/banners/html_view.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextDocument>

#include "platform/gui/shell_open.h"

namespace qv {

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
  // If the browser opened links itself, a click would load the target in place of the page.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  connect(this, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { OpenWebAddress(Resolved(url.toString()).toStdString()); });
}

void THtmlView::SetHtml(const QString& Html, const std::string& Address) {
  // A new page starts without the pictures of the last one.
  document()->clear();
  setHtml(Html);
  document()->setBaseUrl(QUrl(QString::fromStdString(Address)));
}

// For a page in the folder ads, pic.png becomes ads/pic.png on the page's host; a full address
// stays as it is.
QString THtmlView::Resolved(const QString& Name) const { return document()->baseUrl().resolved(QUrl(Name)).toString(); }

std::vector<std::string> THtmlView::PictureAddresses() const {
  std::vector<std::string> addresses;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const std::string address = Resolved(format.toImageFormat().name()).toStdString();
      if (IsWebAddress(address) && std::ranges::find(addresses, address) == addresses.end()) addresses.push_back(address);
    }
  }
  return addresses;
}

void THtmlView::AddPicture(const std::string& Address, const QImage& Picture) {
  document()->addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(Address)), Picture);
  // The layout still has the placeholder's size of 1 x 1, so the whole text is laid out again.
  document()->markContentsDirty(0, document()->characterCount());
  viewport()->update();
}

QVariant THtmlView::loadResource(int Type, const QUrl&) {
  // Never empty: an empty answer would make the document look for the name on the disk.
  if (Type != QTextDocument::ImageResource) return QString();
  QImage nothing(1, 1, QImage::Format_ARGB32);
  nothing.fill(Qt::transparent);
  return nothing;
}

}  // namespace qv
