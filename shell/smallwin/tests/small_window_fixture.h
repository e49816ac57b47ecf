#pragma once
// What the small windows' tests share: the German texts, one screen with a task bar below,
// and the start window that hears the windows' messages.
#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <utility>
#include <vector>

namespace qv {

class SmallWindowTest : public ::testing::Test {
protected:
  SmallWindowTest() {
    screens.monitors = {{{0, 0, 1280, 800}, {0, 0, 1280, 760}, true}};
    language.ProductTitle = [] { return std::string("Quorvane"); };
    EXPECT_TRUE(ActivateShippedLanguage(language));
    startWindow = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      received.emplace_back(msg, wParam, lParam);
      return LRESULT{0};
    });
  }
  ~SmallWindowTest() override { DeallocateHWnd(startWindow); }

  QApplication& application = TestApplication();
  TFakeScreens screens;
  ScopedService<TScreens> screensInstalled{screens};
  TLanguage language;
  HWND startWindow = 0;
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> received;
};

}  // namespace qv
