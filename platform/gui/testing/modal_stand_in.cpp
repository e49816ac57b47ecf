/*
 * Builds the modal dialog from one button and passes its two actions to the input helpers, so
 * showing waits for activation and the click goes through the window handle.
 */
#include "platform/gui/testing/modal_stand_in.h"

#include "platform/gui/testing/user_input.h"

namespace qv {

TModalStandIn::TModalStandIn(std::function<void()> open)
    : QWidget(nullptr, Qt::Dialog), Button(new QPushButton("Einstellungen", this)) {
  setWindowModality(Qt::ApplicationModal);
  resize(300, 120);
  Button->setGeometry(20, 40, 140, 28);
  QObject::connect(Button, &QPushButton::clicked, this, std::move(open));
}

bool TModalStandIn::Show() { return ShowActive(*this); }

void TModalStandIn::ClickOpen() { SystemClick(*this, Button->geometry().center()); }

}  // namespace qv
