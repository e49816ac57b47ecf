#pragma once
// The owner of a window the user opens. A window opened from a modal dialog belongs to that
// dialog: without it as owner the dialog's modality would keep the mouse and keys from the
// window, and a window manager could put it behind the dialog.
class QWidget;

namespace qv {

// The modal dialog open now, the owner of a window opened from it; null when none is open.
QWidget* ModalDialogOwner();

// Shows window in front and active, without waiting for it. When a modal dialog is open, that
// dialog becomes the window's owner and the window is modal to it, so the user works in the
// window and comes back into the dialog when it closes. An owned window goes with its owner:
// only for windows that free themselves or are held through a QPointer.
void ShowWithoutWaiting(QWidget& window);

}  // namespace qv
