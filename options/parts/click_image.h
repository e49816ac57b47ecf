#pragma once
// A picture on an options page that acts when clicked with the left button.
#include <functional>

#include <QLabel>

namespace qv {

class TClickImage : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

}  // namespace qv
