/*
 * Checks the layout, the answers and the threading of the modal message box. The fixture loads the
 * shipped language and the built skin before each test. Most tests make a box without an owner
 * through Box() and either compare its geometry with the layout's formulas or answer it by click
 * or key and read result(). They show it with open() or show(), which return at once, so the test
 * can go on to act on the box; the last test uses the blocking SkinMessageBox.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"
#include "tvcard/setup/skin/dialog_units.h"
#include "tvcard/setup/skin/skin_message_box.h"
#include "tvcard/setup/skin/tests/skin_fixture.h"

namespace qv {
namespace {

// Long enough to fill at least three lines at the box's wrap width.
const std::string LongText =
    "Die Verbindung zur TV-Karte konnte nicht hergestellt werden. Bitte prüfen Sie, ob die Software des "
    "Herstellers installiert ist und die Karte im System angemeldet wurde, und versuchen Sie es danach noch "
    "einmal. Wenn das nicht hilft, starten Sie den Rechner neu, schließen Sie alle anderen Programme, die "
    "auf die Karte zugreifen, und wählen Sie das Gerät danach erneut in der Liste aus.";

class SkinMessageBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ActivateShippedLanguage(language_));
    ASSERT_TRUE(skin_.LoadArchive(QV_SETUP_SKIN_ZIP));
  }
  std::unique_ptr<CSkinMessageBox> Box(const std::string& text, unsigned style, const CSkin& skin) {
    return std::make_unique<CSkinMessageBox>(skin, language_, text, "Einstellungen speichern", style, nullptr);
  }
  std::unique_ptr<CSkinMessageBox> Box(const std::string& text, unsigned style) { return Box(text, style, skin_); }

  QApplication& app_ = TestApplication();
  TLanguage language_;
  CSkin skin_;
};

TEST_F(SkinMessageBoxTest, ShortTextKeepsTheLeastHeightAndLongTextWraps) {
  const auto shortBox = Box("Gespeichert.", MB_OK);
  EXPECT_EQ(shortBox->height(), 120);
  EXPECT_EQ(shortBox->Label().pos(), QPoint(16, 16));
  // The height of a one-line label serves as the unit for counting the long text's lines.
  const int line = shortBox->Label().height();

  const auto longBox = Box(LongText, MB_OK);
  const CSkinLabel& label = longBox->Label();
  // The limit is worked out again from the template's numbers, 159 dialog units in an 11 point
  // font, and not taken from the box.
  const int wrapWidth = CDialogUnits([] {
                          TFont font;
                          font.SetSize(11);
                          return font;
                        }()).X(159);
  EXPECT_LE(label.width(), wrapWidth);
  EXPECT_GE(label.height(), 3 * line);
  const CSkinButton& ok = longBox->OkButton();
  EXPECT_EQ(longBox->height(), std::max(120, 2 * ok.height() + label.geometry().bottom() + 1));
  EXPECT_GT(longBox->height(), 120);
  EXPECT_EQ(longBox->width(), std::max(label.geometry().right(), ok.geometry().right()) + 1 + 16);
  // OK sits in the middle, a quarter of its height above the bottom.
  EXPECT_EQ(ok.x(), longBox->width() / 2 - ok.width() / 2);
  // For a button 20 high the gap below it is 5 pixels.
  EXPECT_EQ(ok.y(), longBox->height() - ok.height() - ok.height() / 4);
  EXPECT_EQ(ok.text(), "OK");
  EXPECT_TRUE(ok.isDefault());
  longBox->show();
  const QImage image = RenderWidget(*longBox);
  SaveSnapshot(image, "skin_message_box_ok");
  const TBitmap& tile = *skin_.GetBitmap("DialogBackground");
  // The third spot lies in the second tile: its column, Width() + 3, must look like column 3 of
  // the bitmap, which shows that the background repeats sideways.
  for (const QPoint spot : {QPoint(0, 0), QPoint(1, 0), QPoint(tile.Width() + 3, 5)})
    EXPECT_EQ(SamplePixel(image, spot.x(), spot.y()), SamplePixel(tile.Image(), spot.x() % tile.Width(), spot.y()));
}

TEST_F(SkinMessageBoxTest, YesNoAnswersOnlyByItsButtons) {
  const auto box = Box("Die Einstellungen haben sich geändert. Möchten Sie die Einstellungen speichern?",
                       MB_YESNO | MB_DEFBUTTON2);
  // The box is not shown yet, so isVisible() would be false for all its buttons. isVisibleTo()
  // tells whether a button would appear along with the box.
  EXPECT_FALSE(box->OkButton().isVisibleTo(box.get()));
  EXPECT_EQ(box->YesButton().text(), "&Ja");
  EXPECT_EQ(box->NoButton().text(), "&Nein");
  const int w = box->YesButton().width();
  EXPECT_EQ(box->YesButton().x(), box->width() / 2 - w / 10 - w);
  EXPECT_EQ(box->NoButton().x(), box->width() / 2 + w / 10);
  EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
  box->open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return box->NoButton().hasFocus(); }));
  EXPECT_TRUE(box->NoButton().isDefault());
  EXPECT_FALSE(box->YesButton().isDefault());
  SaveSnapshot(RenderWidget(*box), "skin_message_box_yes_no");

  // Escape, close() and reject() are tried in turn and must leave the box open. close() returns
  // false because closeEvent ignores the event.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(box.get(), &escape);
  EXPECT_FALSE(box->close());
  box->reject();
  EXPECT_TRUE(box->isVisible());
  box->YesButton().click();
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->result(), IDYES);
}

TEST_F(SkinMessageBoxTest, YesIsTheDefaultWithoutTheSecondButtonFlag) {
  const auto box = Box("Frage?", MB_YESNO);
  box->open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return box->YesButton().hasFocus(); }));
  EXPECT_TRUE(box->YesButton().isDefault());
  // The clicked button gives the answer, although Yes is the default.
  box->NoButton().click();
  EXPECT_EQ(box->result(), IDNO);
}

// Tab moves the focus and the default to the other answer, and Enter gives that answer.
TEST_F(SkinMessageBoxTest, EnterAnswersWithTheFocusedButton) {
  // Plain MB_YESNO starts on Yes, so Tab leads to No and Enter gives IDNO; with MB_DEFBUTTON2 it
  // is the other way round. The hidden OK button takes no part in the Tab order.
  for (const auto& [style, answer] : {std::pair{MB_YESNO, IDNO}, std::pair{MB_YESNO | MB_DEFBUTTON2, IDYES}}) {
    const auto box = Box("Frage?", style);
    ASSERT_TRUE(ShowActive(*box));
    ASSERT_TRUE(UserKey(Qt::Key_Tab));
    const CSkinButton& focused = answer == IDNO ? box->NoButton() : box->YesButton();
    EXPECT_TRUE(focused.hasFocus());
    EXPECT_TRUE(focused.isDefault());
    ASSERT_TRUE(UserKey(Qt::Key_Return));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), answer);
  }
}

TEST_F(SkinMessageBoxTest, EscapeClosesAnOkBoxWithOk) {
  const auto box = Box("Gespeichert.", MB_OK);
  box->open();
  // QDialog turns Escape into reject(), which gives IDOK here where a plain QDialog would end with
  // 0.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(box.get(), &escape);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->result(), IDOK);
}

TEST_F(SkinMessageBoxTest, WorksWithoutASkin) {
  // A skin without an archive has no frames, so the buttons are system-drawn, yet the least height
  // still holds.
  const CSkin none;
  const auto box = Box("Ohne Skin.", MB_OK, none);
  EXPECT_TRUE(box->OkButton().Frames(CButtonLook::Normal).empty());
  box->show();
  SaveSnapshot(RenderWidget(*box), "skin_message_box_no_skin");
  EXPECT_EQ(box->height(), 120);
}

TEST_F(SkinMessageBoxTest, AnotherThreadWaitsForTheAnswer) {
  // The box runs its own loop on the main thread; the answer is given from within it.
  QTimer answering;
  // Until the box is up there is no active modal widget, the cast gives null and the timer tries
  // again 10 ms later.
  QObject::connect(&answering, &QTimer::timeout, [] {
    if (auto* box = dynamic_cast<CSkinMessageBox*>(QApplication::activeModalWidget())) box->NoButton().click();
  });
  answering.start(10);
  // 0 is not the ID of any of the buttons, so it means that no answer has come yet.
  std::atomic<int> answer = 0;
  std::thread asking([&] { answer = SkinMessageBox(skin_, language_, "Frage?", "Frage", MB_YESNO, nullptr); });
  // The main thread must handle events before it joins: the other thread waits for a box that is
  // shown here, so joining first would leave both waiting for ever.
  EXPECT_TRUE(ProcessEventsUntil([&] { return answer != 0; }));
  asking.join();
  EXPECT_EQ(answer, IDNO);
}

}  // namespace
}  // namespace qv
