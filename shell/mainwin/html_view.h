#pragma once
// The web page places of the main window (the banner strip and the full-size page): a view of
// our own on QTextBrowser. It shows HTML and pictures it is given, runs no scripts, fetches
// nothing itself and plays no Flash; a clicked link goes to the user's browser when it is a
// web address ("http://", "https://" or "www.").
#include <functional>
#include <string>

#include <QTextBrowser>

namespace qv {

class THtmlView : public QTextBrowser {
public:
  explicit THtmlView(QWidget* parent = nullptr);

  void SetHtml(const std::string& Html);

  // Set to follow links another way; by default web addresses are handed to the shell.
  std::function<void(const std::string& Address)> OnLinkClicked;
};

}  // namespace qv
