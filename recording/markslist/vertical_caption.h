#pragma once
// The upright caption of the marks list's edge buttons: text turned by 90 degrees, drawn over
// the button's skinned face and letting every mouse event through to it.
#include <string>

#include <QWidget>

namespace qv {

class TVerticalCaption : public QWidget {
public:
  // Covers Button and follows its size.
  explicit TVerticalCaption(QWidget* Button);
  void SetText(const std::string& Text);
  const std::string& Text() const { return text_; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::string text_;
};

}  // namespace qv
