#pragma once
// A modal dialog standing in for one of the program's, for tests of the windows that a dialog
// opens: application-modal and active, as the program's dialogs are while they wait, with one
// button that runs open when the user clicks it.
#include <functional>

#include <QPushButton>
#include <QWidget>

namespace qv {

class TModalStandIn : public QWidget {
public:
  explicit TModalStandIn(std::function<void()> open);

  // Shown, active and modal; false when it never became active.
  bool Show();
  // The user's click on the button, as the window system delivers it.
  void ClickOpen();

  QPushButton* Button;
};

}  // namespace qv
