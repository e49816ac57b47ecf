/*
 * Remembers the active window and reactivates it on destruction, unless it was destroyed or
 * hidden.
 */
#include "platform/gui/keys_back.h"

#include <QApplication>

namespace qv {

TKeysBack::TKeysBack() : window_(QApplication::activeWindow()) {}

TKeysBack::~TKeysBack() {
  if (window_ && window_->isVisible()) window_->activateWindow();
}

}  // namespace qv
