// A window's key preview as a user meets it: one key press, one command, also when the command
// shows a dialog and the key then travels on to the parents of the control it was meant for.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/key_preview.h"
#include "platform/gui/keys_back.h"
#include "platform/gui/testing/user_input.h"
#include "platform/gui/virtual_key.h"

namespace qv {
namespace {

// An edit field two panels deep, as the controls of the program's windows sit. F5 asks a
// question and leaves the key set, so the edit field, which ignores F5, hands it to its parents.
struct TQuestionWindow {
  QWidget window;
  QLineEdit* edit = nullptr;
  std::vector<int> previewed;

  TQuestionWindow() {
    auto* outer = new QWidget(&window);
    auto* inner = new QWidget(outer);
    edit = new QLineEdit(inner);
    new QVBoxLayout(&window);
    window.layout()->addWidget(outer);
    new QVBoxLayout(outer);
    outer->layout()->addWidget(inner);
    new QVBoxLayout(inner);
    inner->layout()->addWidget(edit);
    new TKeyPreview(&window, [this](int& key, Qt::KeyboardModifiers) {
      previewed.push_back(key);
      if (key != VK_F5) return;
      // Shown active and handing the keys back when it closes, as the program's dialogs do.
      const TKeysBack keysBack;
      QDialog question(&window);
      question.setWindowModality(Qt::ApplicationModal);
      question.show();
      question.activateWindow();
      question.exec();
    });
    EXPECT_TRUE(ShowActive(window));
    edit->setFocus();
  }
};

int AnswerByEscape(const std::function<void()>& act) {
  return CountModalWindows(act, [](QWidget&) { UserKey(Qt::Key_Escape); });
}

TEST(KeyPreview, AKeyWhoseCommandShowsADialogRunsItOnce) {
  TestApplication();
  TQuestionWindow window;
  EXPECT_EQ(AnswerByEscape([] { UserKey(Qt::Key_F5); }), 1);
  EXPECT_EQ(window.previewed, std::vector<int>{VK_F5}) << "the dialog's Escape is its own";
  // The next press, once the window has the keys again, is a press of its own, wherever its
  // event lives.
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.window.isActiveWindow(); }));
  EXPECT_EQ(AnswerByEscape([] { UserKey(Qt::Key_F5); }), 1);
  EXPECT_EQ(window.previewed, (std::vector<int>{VK_F5, VK_F5}));
}

}  // namespace
}  // namespace qv
