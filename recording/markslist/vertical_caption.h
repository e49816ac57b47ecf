#pragma once
// The upright caption of the marks list's edge buttons: text turned by 90 degrees, drawn over
// the button's skinned face and letting every mouse event through to it. It lies beside the
// button, over it, not inside it: the button's mouse hooks take its children for their own.
#include <string>

#include <QWidget>

namespace qv {

class TVerticalCaption : public QWidget {
public:
  // Covers Button and follows its place, size and visibility.
  explicit TVerticalCaption(QWidget* Button);
  void SetText(const std::string& Text);
  const std::string& Text() const { return text_; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Follow();

  QWidget* button_;
  std::string text_;
};

}  // namespace qv
