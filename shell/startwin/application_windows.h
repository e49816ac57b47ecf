#pragma once
// The program's windows as one application: while the main window is minimised, however it
// got there (its minimise button, the window manager), the other windows on screen are hidden,
// and they come back when it is restored (the tray, a second start, the task bar).
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace qv {

class TApplicationWindows : public QObject {
public:
  // Follows mainWindow's minimised state from now on.
  void Watch(QWidget& mainWindow);
  // The watched main window out of its minimised state, the windows hidden with it again on
  // screen, and the main window in front.
  void Restore();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void HideOthers();
  void ShowHidden();

  QPointer<QWidget> main_;
  std::vector<QPointer<QWidget>> hidden_;
};

}  // namespace qv
