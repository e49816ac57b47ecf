#pragma once
// A window that sees the key presses meant for any of its controls before they do (the form's
// key preview). The handler gets the platform's virtual-key code (platform/gui/virtual_key.h)
// and may set it to 0 to keep the key from the control. It runs once per key press, also when
// the press travels on to the control's parents after the handler moved the focus (a dialog it
// showed).
#include <functional>

#include <QObject>
#include <QPointer>

class QEvent;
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
  // The press last previewed and the control it was previewed at, while it may still travel up.
  const QEvent* previewed_ = nullptr;
  QPointer<QWidget> previewedAt_;
};

}  // namespace qv
