#pragma once
// A window that sees the key presses meant for any of its controls before they do (the form's
// key preview). The handler gets the platform's virtual-key code (platform/gui/virtual_key.h)
// and may set it to 0 to keep the key from the control.
#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

namespace qv {

class TKeyPreview : public QObject {
public:
  using THandler = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
  // Owned by window; keys reach handler while the object lives.
  TKeyPreview(QWidget* window, THandler handler);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<QWidget> window_;
  THandler handler_;
};

}  // namespace qv
