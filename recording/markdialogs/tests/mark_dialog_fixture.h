#pragma once
// What the mark dialog and command tests share: the shipped skin and language, user settings,
// a small channel set-up with two groups, the mark services pointed at them, and a way to act
// on a dialog once it runs modally.
#include <functional>

#include <QApplication>
#include <QTimer>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "recording/markdialogs/mark_services.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {

class MarkDialogTest : public WindowTest {
protected:
  MarkDialogTest() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    test::LoadNumberedLineUp(channels_, 6);
    channels_.LoadGroups({test::GroupOfFirstChannels(6), "group=[Sport]=2;4;"});
    channels_.SelectGroup(0);
    MarkServices() = {};
    MarkServices().Settings = &settings_;
    MarkServices().ChannelSetup = &channels_;
  }
  ~MarkDialogTest() override { MarkServices() = {}; }

  // Acts on the modal window of type T once it is shown; a nested call waits for the next one.
  template <typename T>
  static void WhileShown(std::function<void(T&)> action) {
    QTimer::singleShot(0, [action] {
      auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr) << "no modal window of the expected kind";
      action(*window);
    });
  }

  // Answers every modal window of type T that shows while it lives, counting them.
  template <typename T>
  class Answerer {
  public:
    explicit Answerer(std::function<void(T&)> action) : action_(std::move(action)) {
      timer_.setInterval(5);
      QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!window || window->ModalResult != mrNone || window == current_) return;
        current_ = window;
        ++Count;
        action_(*window);
        current_ = nullptr;
      });
      timer_.start();
    }
    int Count = 0;

  private:
    std::function<void(T&)> action_;
    QTimer timer_;
    T* current_ = nullptr;
  };

  TLanguage language_;
  TUser settings_;
  TChSetup channels_;
};

}  // namespace qv
