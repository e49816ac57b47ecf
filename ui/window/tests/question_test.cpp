/*
 * Tests the rules for button sets and both message boxes. Execute does not return until the box
 * closes, so a test first queues its action with WhileShown and then calls Execute; the action
 * runs from the modal loop, checks the open box and ends it by key, click or Close. ButtonList is
 * empty again afterwards, so captions are copied out inside the action and compared later. Texts
 * are checked in the shipped German language.
 */
#include <functional>

#include <QTimer>

#include "foundation/support/language.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_dialog2.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

// Esc takes Cancel before No: 7 for Yes and No, 2 once Cancel joins them. A lone button answers
// Enter with its own result, but Abort, Retry and Ignore together give Enter nothing, and a stray
// bit beside Retry turns its 4 into 0.
TEST(QuestionButtons, EscAndEnterByButtonSet) {
  struct TCase {
    TMsgDlgButtons buttons;
    int esc, enter;
  };
  for (const TCase& c : std::vector<TCase>{
           {MsgDlgButtons({mbYes, mbNo}), 7, 6},
           {MsgDlgButtons({mbYes, mbNo, mbCancel}), 2, 6},
           {MsgDlgButtons({mbOK, mbCancel}), 2, 1},
           {MsgDlgButtons({mbOK}), 0, 1},
           {MsgDlgButtons({mbRetry}), 0, 4},
           {MsgDlgButtons({mbAll}), 0, 8},
           {MsgDlgButtons({mbIgnore}), 0, 5},
           {MsgDlgButtons({mbCancel}), 2, 2},
           {MsgDlgButtons({mbAbort}), 3, 3},
           {MsgDlgButtons({mbNo}), 7, 7},
           {MsgDlgButtons({mbAbort, mbRetry, mbIgnore}), 3, 0},
           {MsgDlgButtons({mbRetry}) | 0x0400, 0, 4},  // a bit that makes no button
           {0, 0, 0},
       }) {
    EXPECT_EQ(EscapeResult(c.buttons), c.esc) << c.buttons;
    EXPECT_EQ(EnterResult(c.buttons), c.enter) << c.buttons;
  }
}

TEST(QuestionButtons, CentredRowOfButtons) {
  // A button takes its width plus 5. Two of 100 make 210, so they start at 322 - 105 = 217 and 217
  // + 105 = 322. Three of 80 make 255, half of it 127 in whole numbers, and the last stands two
  // steps of 85 further, at 248.
  EXPECT_EQ(QuestionButtonSpan(644, 2, 0), (TButtonSpan{217, 100}));
  EXPECT_EQ(QuestionButtonSpan(644, 2, 1), (TButtonSpan{322, 100}));
  EXPECT_EQ(QuestionButtonSpan(410, 3, 2), (TButtonSpan{205 - 127 + 170, 80}));
  EXPECT_EQ(QuestionButtonSpan(644, 0, 0), (TButtonSpan{})) << "no buttons, no division";
}

class Question : public WindowTest {
protected:
  // The monitor is set before a test makes its dialog. Its work area is 738 high, 30 less than the
  // screen, so the centre used below is (512, 369).
  Question() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    screens_.monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}};
  }
  // Runs while the dialog is shown modally.
  static void WhileShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

  static std::vector<std::string> Captions(const TQuestionBase& dialog) {
    std::vector<std::string> captions;
    for (const TSpeedButton97* button : dialog.ButtonList) captions.push_back(button->Caption());
    return captions;
  }

  TLanguage language_;
};

TEST_F(Question, YesNoOnA1024PixelScreen) {
  TfrmQuestion question;
  std::vector<std::string> captions;
  WhileShown([&] {
    EXPECT_EQ(question.NormalWidth, 634);
    EXPECT_EQ(question.Caption(), "Hinweis");
    EXPECT_FALSE(question.imgInfo->isHidden());
    captions = Captions(question);
    EXPECT_EQ(question.pos(), QPoint(static_cast<int>(512 - question.Width() / 2.0),
                                     static_cast<int>(369 - question.Height() / 2.0)));
    const TSpeedButton97* yes = question.ButtonList[0];
    EXPECT_EQ(yes->y() + yes->height() + 14, question.pnlWork->height());
    SaveSnapshot(RenderWidget(question), "question_yes_no");
    PressKey(&question, Qt::Key_Return);
  });
  // No is named first, yet Ja stands first: the set is just bits, and the order comes from
  // QuestionButtons.
  EXPECT_EQ(question.Execute("", "Wirklich löschen?", mtConfirmation, MsgDlgButtons({mbNo, mbYes})), mrYes);
  EXPECT_EQ(captions, (std::vector<std::string>{"&Ja", "&Nein"}));
  EXPECT_TRUE(question.ButtonList.empty()) << "the buttons live for one question";

  WhileShown([&] { PressKey(&question, Qt::Key_Escape); });
  EXPECT_EQ(question.Execute("", "Noch einmal?", mtConfirmation, MsgDlgButtons({mbYes, mbNo})), mrNo);
  // The close button gives the same result as Esc, here No.
  WhileShown([&] { question.btnWinClose->click(); });
  EXPECT_EQ(question.Execute("", "Und jetzt?", mtConfirmation, MsgDlgButtons({mbYes, mbNo})), mrNo);
}

// With OK alone Esc has no result, so neither it nor the close button may end the box; Enter has
// to. The first argument is the title shown in labCap, while Caption() keeps the text for the kind
// of message.
TEST_F(Question, OnlyOkIgnoresEscAndTheCloseButton) {
  TfrmQuestion question;
  WhileShown([&] {
    PressKey(&question, Qt::Key_Escape);
    question.btnWinClose->click();
    EXPECT_EQ(question.ModalResult, mrNone);
    EXPECT_EQ(question.labCap->text().toStdString(), "Speichern");
    EXPECT_EQ(question.Caption(), "Fehler");
    EXPECT_FALSE(question.imgError->isHidden());
    SaveSnapshot(RenderWidget(question), "question_error_ok");
    PressKey(&question, Qt::Key_Return);
  });
  EXPECT_EQ(question.Execute("Speichern", "Die Datei konnte nicht|geschrieben werden.", mtError, MsgDlgButtons({mbOK})),
            mrOk);
  EXPECT_EQ(question.labQuest->text().toStdString(), "Die Datei konnte nicht\ngeschrieben werden.");
}

TEST_F(Question, TwoLinesJoinedByABarShowTwoLines) {
  TfrmQuestion question;
  int oneLine = 0, twoLines = 0;
  WhileShown([&] {
    oneLine = question.labQuest->height();
    question.btnWinClose->click();
  });
  question.Execute("", "Eine Zeile", mtWarning, MsgDlgButtons({mbCancel}));
  WhileShown([&] {
    twoLines = question.labQuest->height();
    question.btnWinClose->click();
  });
  question.Execute("", "Eine Zeile|und noch eine", mtWarning, MsgDlgButtons({mbCancel}));
  EXPECT_GT(oneLine, 10);
  // The test takes the label to be 5 higher than its text. With one line at 20 the text takes 15,
  // so two lines must reach at least 5 + 2 * 15 - 1 = 34; the 1 leaves room for rounding.
  EXPECT_GE(twoLines - 5, 2 * (oneLine - 5) - 1);
}

TEST_F(Question, OnlyRetryTakesEnter) {
  TfrmQuestion question;
  WhileShown([&] { PressKey(&question, Qt::Key_Return); });
  EXPECT_EQ(question.Execute("", "Nochmals versuchen?", mtWarning, MsgDlgButtons({mbRetry})), mrRetry);
}

TEST_F(Question, WidthFollowsTheScreen) {
  // The 640 screen gives a width of 400, and at both 1280 and 1920 it is 700.
  for (const auto& [screenWidth, workWidth] : {std::pair{640, 400}, {1024, 634}, {1280, 700}, {1920, 700}}) {
    screens_.monitors = {{{0, 0, screenWidth, 768}, {0, 0, screenWidth, 768}, true}};
    TfrmQuestion question;
    WhileShown([&] {
      EXPECT_EQ(question.NormalWidth, workWidth) << screenWidth;
      PressKey(&question, Qt::Key_Return);
    });
    question.Execute("", "Text", mtInformation, MsgDlgButtons({mbOK}));
  }
}

TEST_F(Question, ABoxWithoutButtonsStillOpensAndCloses) {
  TfrmQuestion question;
  WhileShown([&] {
    PressKey(&question, Qt::Key_Return);
    PressKey(&question, Qt::Key_Escape);
    EXPECT_EQ(question.ModalResult, mrNone);
    // Neither key has a result here, so Close() is what ends the box, and it counts as mrCancel.
    question.Close();
  });
  EXPECT_EQ(question.Execute("", "Nichts zu wählen", mtCustom, 0), mrCancel);
  EXPECT_EQ(question.Caption(), "Frage") << "the custom kind keeps the caption";
}

TEST_F(Question, SecondDialogWithDelayChoice) {
  TQuestionDialog2 dialog;
  EXPECT_EQ(dialog.TimeIndex, -1);
  dialog.ShowTimeChoice = true;
  dialog.TimeText = "Wann soll erneut erinnert werden?";
  std::vector<std::string> rows;
  WhileShown([&] {
    EXPECT_EQ(dialog.NormalWidth, 630);
    EXPECT_FALSE(dialog.labHint->isHidden());
    for (int i = 0; i < dialog.TimeBoxShort->count(); ++i) rows.push_back(dialog.TimeBoxShort->itemText(i).toStdString());
    EXPECT_EQ(dialog.TimeBoxShort->currentIndex(), 0);
    dialog.TimeBoxShort->setCurrentIndex(3);
    SaveSnapshot(RenderWidget(dialog), "question_dialog2_delay");
    // Button 0 is OK, which comes before Cancel in QuestionButtons.
    dialog.ButtonList[0]->click();
  });
  EXPECT_EQ(dialog.Execute("Die Sendung beginnt gleich.", "Tagesschau|20:00 Das Erste", mtInformation,
                           MsgDlgButtons({mbOK, mbCancel})),
            mrOk);
  EXPECT_EQ(rows, (std::vector<std::string>{" -- ", "1 Minute", "10 Minuten", "1 Stunde", "10 Stunden"}));
  // Row 3 is the one reading 1 Stunde; with a day counted as 1, that is 1 / 24.
  EXPECT_EQ(dialog.TimeIndex, 3);
  EXPECT_DOUBLE_EQ(dialog.TimeValue, 1.0 / 24);
}

TEST_F(Question, SecondDialogWithoutExtrasStaysSmall) {
  TQuestionDialog2 dialog;
  int height = 0;
  WhileShown([&] {
    height = dialog.NormalHeight;
    EXPECT_TRUE(dialog.labHint->isHidden());
    EXPECT_TRUE(dialog.TimeBoxShort->isHidden());
    EXPECT_FALSE(dialog.imgWarning->isHidden());
    EXPECT_EQ(dialog.Caption(), "Warnung");
    SaveSnapshot(RenderWidget(dialog), "question_dialog2_plain");
    PressKey(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Execute("Die Verbindung ist unterbrochen.", "", mtWarning, MsgDlgButtons({mbRetry, mbAbort})),
            mrAbort);
  // The starting 70 plus the closing 60, with nothing added between.
  EXPECT_EQ(height, 130);
  EXPECT_EQ(dialog.TimeIndex, -1) << "no choice shown";
}

}  // namespace
}  // namespace qv
