#pragma once
// The TV-card recorder's setup window as the user sees it: the one shown, null for none.
#include <gtest/gtest.h>

#include <QApplication>

#include "recording/tvcard/frm_wendrake_interface.h"

namespace qv::test {

inline TfrmWendrakeInterface* ShownSetupWindow() {
  TfrmWendrakeInterface* found = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = dynamic_cast<TfrmWendrakeInterface*>(widget); window && window->isVisible()) {
      EXPECT_EQ(found, nullptr) << "more than one setup window";
      found = window;
    }
  }
  return found;
}

}  // namespace qv::test
