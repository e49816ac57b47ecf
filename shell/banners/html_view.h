#pragma once
// The web page places of the main window (the banner strip and the full-size page): a view of
// our own on QTextBrowser. It shows the HTML it is given, runs no scripts, plays no Flash and
// never reads the disk nor the network itself. Pictures and links of a page belong to the
// page's own address: a picture shows once it has been fetched and handed in, and a clicked
// link goes to the user's browser when it is a web address ("http://", "https://" or "www."),
// so "file:" and "javascript:" links stay closed.
#include <string>
#include <vector>

#include <QImage>
#include <QTextBrowser>

namespace qv {

class THtmlView : public QTextBrowser {
public:
  explicit THtmlView(QWidget* parent = nullptr);

  // Shows Html, whose relative pictures and links lie in the folder of Address.
  void SetHtml(const QString& Html, const std::string& Address);
  // The web addresses of the pictures the page shows, each once, in the page's order.
  std::vector<std::string> PictureAddresses() const;
  // A picture of the page (by one of PictureAddresses), shown from now on.
  void AddPicture(const std::string& Address, const QImage& Picture);

protected:
  // Whatever the page names that has not been handed in shows as nothing.
  QVariant loadResource(int Type, const QUrl& Name) override;

private:
  QString Resolved(const QString& Name) const;
};

}  // namespace qv
