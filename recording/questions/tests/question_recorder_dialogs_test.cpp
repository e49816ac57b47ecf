/*
 * Runs the recorder questions as real modal windows. Since each question blocks its caller, a test
 * first queues an action with WhileShown and then asks; the action runs in the dialog's own event
 * loop, checks the controls and closes the dialog, and the test goes on with the answer.
 */
#include "recording/questions/question_recorder_dialogs.h"

#include <QApplication>
#include <QTimer>

#include "foundation/support/language.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/question_dialog2.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

class RecorderQuestions : public WindowTest {
protected:
  RecorderQuestions() {
    EXPECT_TRUE(UseShippedLanguage(language_));
  }

  // Acts on the dialog once it is shown modally.
  static void WhileShown(std::function<void(TQuestionDialog2&)> action) {
    // The timer fires only once an event loop runs, here the dialog's, so it has to be set before
    // the blocking call. The action is skipped when the active modal window is not a
    // TQuestionDialog2.
    QTimer::singleShot(0, [action] {
      if (auto* dialog = dynamic_cast<TQuestionDialog2*>(QApplication::activeModalWidget())) action(*dialog);
    });
  }

  TLanguage language_;
  TQuestionRecorderDialogs dialogs_;
};

TEST_F(RecorderQuestions, AFailureOffersToMuteTheRecorderWhenAsked) {
  const std::string text = "Box " + language_.GetText(114363000);
  const std::string details = language_.GetText(114363010) + "||hardware not ready (Tatort)";
  WhileShown([](TQuestionDialog2& dialog) {
    EXPECT_FALSE(dialog.TimeBoxShort->isHidden());
    EXPECT_FALSE(dialog.imgError->isHidden());
    dialog.TimeBoxShort->setCurrentIndex(3);
    SaveSnapshot(RenderWidget(dialog), "recorder_task_failure");
    dialog.ButtonList[0]->click();
  });
  // TDateTime counts in days, so the entry picked in the action comes back as 1/24, one hour.
  EXPECT_DOUBLE_EQ(dialogs_.ShowTaskFailure(text, language_.GetText(114363001), details, true), 1.0 / 24);

  WhileShown([](TQuestionDialog2& dialog) {
    EXPECT_TRUE(dialog.TimeBoxShort->isHidden());
    dialog.ButtonList[0]->click();
  });
  EXPECT_EQ(dialogs_.ShowTaskFailure(text, language_.GetText(114363001), details, false), 0);
}

TEST_F(RecorderQuestions, ClosingWithQueuedTasksIsAYesNoQuestion) {
  WhileShown([](TQuestionDialog2& dialog) {
    ASSERT_EQ(dialog.ButtonList.size(), 2u);
    SaveSnapshot(RenderWidget(dialog), "recorder_pending_tasks");
    // Escape has to count as a refusal, so AskYesNo gives false.
    PressKey(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialogs_.AskYesNo(language_.GetText(114363020), "   Tatort   20.12.2026 20:15:00|"));
}

}  // namespace
}  // namespace qv
