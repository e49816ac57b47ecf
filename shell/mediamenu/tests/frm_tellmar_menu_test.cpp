/*
 * Drives the media menu with synthetic key and pointer events and compares its selected line,
 * label texts, frame, result code and drawn pixels with fixed German values. The fixture loads the
 * shipped language files first, and each test hands that language to its own menu. Tests of
 * selection alone send keys straight to a menu that was never shown. Tests of the outcome go
 * through Run, which queues the user's actions and then blocks in Execute until the menu closes.
 */
#include "shell/mediamenu/frm_tellmar_menu.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "foundation/support/language.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/controls/custom_shape.h"

namespace qv {
namespace {

class TellmarMenu : public ::testing::Test {
protected:
  // The steps depend on each other: the application must exist before a widget is made, the folder
  // must be set before the scan, and the id before the activation. The expected strings below are
  // German, so language 7 has to load.
  TellmarMenu() {
    TestApplication();
    language.LangFolder = QV_SHIPPED_DATA_DIR;
    language.ScanLanguageFiles();
    language.SelectedId = 7;
    language.ActivateLanguage();
  }

  // sendEvent delivers synchronously, so a test may read the menu's state on the very next line.
  static void Press(QWidget* window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
  }
  // Zero times sends nothing; the table of commands relies on that for its cases without a
  // sideways press.
  static void Press(QWidget* window, Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) Press(window, key);
  }
  // Enter and Leave need event classes of their own, and the remaining types are sent as
  // left-button events. The position is the middle of the control, mapped to window and screen
  // coordinates where the event asks for them.
  static void Mouse(QWidget* control, QEvent::Type type) {
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    if (type == QEvent::Enter) {
      QEnterEvent enter(at, control->mapTo(control->window(), at), control->mapToGlobal(at));
      QApplication::sendEvent(control, &enter);
    } else if (type == QEvent::Leave) {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(control, &leave);
    } else {
      // Qt's held-buttons argument describes the state after the event: the left button is down
      // after a press and no longer counted at its release.
      QMouseEvent click(type, at, control->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(control, &click);
    }
  }
  static void Click(QWidget* control) {
    Mouse(control, QEvent::MouseButtonPress);
    Mouse(control, QEvent::MouseButtonRelease);
  }
  // Execute, with action run while the menu is shown; the dialog's result afterwards.
  static int Run(TfrmTellmarMenu& menu, bool isFavorite, std::function<void()> action) {
    // Queued before Execute because Execute does not return while the menu is open; the zero timer
    // fires once the modal event loop runs. The menu is captured by reference, which holds because
    // this function is still waiting in Execute.
    QTimer::singleShot(0, [&menu, action = std::move(action)] {
      action();
      // Actions that merely read labels also end their run here, with Rejected as the result.
      if (menu.isVisible()) menu.reject();  // a failing action must not leave the test waiting
    });
    menu.Execute(isFavorite);
    return menu.result();
  }

  TLanguage language;
};

TEST_F(TellmarMenu, UpAndDownGoRoundTheSevenLinesAndTheFrameFollows) {
  TfrmTellmarMenu menu(nullptr, &language);
  EXPECT_EQ(menu.Row, 1);
  Press(&menu, Qt::Key_Up);
  EXPECT_EQ(menu.Row, 7);
  EXPECT_FALSE(menu.shp->isHidden());
  // The frame is one pixel larger than the label on each side, so a label 518 wide gets a frame
  // 520 wide.
  EXPECT_EQ(menu.shp->geometry(), menu.labDataUpd->geometry().adjusted(-1, -1, 1, 1));
  EXPECT_TRUE(menu.labDataUpd->autoFillBackground()) << "the selected line is opaque";
  EXPECT_FALSE(menu.labJump->autoFillBackground());
  Press(&menu, Qt::Key_Down);
  EXPECT_EQ(menu.Row, 1);
  Press(&menu, Qt::Key_Down, 3);
  EXPECT_EQ(menu.Row, 4);
  EXPECT_EQ(menu.shp->geometry(), menu.labSearch->geometry().adjusted(-1, -1, 1, 1));
}

TEST_F(TellmarMenu, LeftAndRightTurnTheJumpAndWebChoicesOnlyOnTheirLines) {
  TfrmTellmarMenu menu(nullptr, &language);
  const auto jump = [&] { return menu.labJump->text().toStdString(); };
  const auto web = [&] { return menu.labInet->text().toStdString(); };
  // Four edges but five entries: the last repeats the first to prove that Right wraps.
  const std::vector<std::string> edges = {"Springe zu  < Jetzt >", "Springe zu  < Morgens >",
                                          "Springe zu  < Mittags >", "Springe zu  < Abends >",
                                          "Springe zu  < Jetzt >"};
  for (std::size_t presses = 0; presses < edges.size(); ++presses) {
    EXPECT_EQ(jump(), edges[presses]) << presses;
    Press(&menu, Qt::Key_Right);
  }
  // The loop pressed Right five times, which took the choice from 1 through 2, 3, 4, 1 to 2. Two
  // presses of Left therefore go to 1 and then round to 4.
  Press(&menu, Qt::Key_Left, 2);
  EXPECT_EQ(jump(), "Springe zu  < Abends >") << "Left from the first edge goes round to the fourth";

  EXPECT_EQ(web(), "Sendung im Web  < Google >") << "the web line starts with the general search";
  Press(&menu, Qt::Key_Down);
  Press(&menu, Qt::Key_Right);
  EXPECT_EQ(web(), "Sendung im Web  < Google >") << "not on line 2";
  EXPECT_EQ(jump(), "Springe zu  < Abends >");
  Press(&menu, Qt::Key_Down, 3);
  Press(&menu, Qt::Key_Right);
  EXPECT_EQ(web(), "Sendung im Web  < OFDB >");
  Press(&menu, Qt::Key_Right);
  EXPECT_EQ(web(), "Sendung im Web  < IMDb >");
  Press(&menu, Qt::Key_Left);
  EXPECT_EQ(web(), "Sendung im Web  < OFDB >");
}

TEST_F(TellmarMenu, EveryLineChosenByKeyGivesItsCommand) {
  struct TCase {
    int line;
    int rights;  // negative: presses of Left
    Qt::Key choose;
    int result;
  };
  for (const TCase& c : std::vector<TCase>{
           {1, 0, Qt::Key_Return, 10}, {1, 1, Qt::Key_Return, 11}, {1, 2, Qt::Key_Enter, 12},
           {1, -1, Qt::Key_Return, 13}, {2, 0, Qt::Key_Return, 20}, {3, 0, Qt::Key_Execute, 30},
           {4, 0, Qt::Key_Return, 40}, {5, -1, Qt::Key_Return, 50}, {5, 0, Qt::Key_Return, 51},
           {5, 1, Qt::Key_Execute, 52}, {6, 0, Qt::Key_Return, 60}, {7, 0, Qt::Key_Return, 70},
       }) {
    // A fresh menu for each case, so that line and choices start from their defaults and the
    // presses can be counted from there.
    TfrmTellmarMenu menu(nullptr, &language);
    const int result = Run(menu, false, [&] {
      Press(&menu, Qt::Key_Down, c.line - 1);
      Press(&menu, c.rights < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(c.rights));
      Press(&menu, c.choose);
    });
    EXPECT_EQ(result, QDialog::Accepted) << c.line << " " << c.rights;
    EXPECT_EQ(menu.ResultCode, c.result) << c.line << " " << c.rights;
    EXPECT_FALSE(menu.isVisible());
  }
}

TEST_F(TellmarMenu, EscAndBackspaceLeaveWithoutACommand) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Backspace}) {
    TfrmTellmarMenu menu(nullptr, &language);
    const int result = Run(menu, false, [&] {
      Press(&menu, Qt::Key_Down, 2);
      Press(&menu, key);
    });
    EXPECT_EQ(result, QDialog::Rejected) << key;
    EXPECT_EQ(menu.ResultCode, 0) << key;
    EXPECT_FALSE(menu.isVisible()) << key;
  }
}

TEST_F(TellmarMenu, ThePointerSelectsALineAndAClickChoosesIt) {
  TfrmTellmarMenu menu(nullptr, &language);
  int result = Run(menu, false, [&] {
    Mouse(menu.labSearch, QEvent::Enter);
    EXPECT_EQ(menu.Row, 4);
    EXPECT_EQ(menu.shp->geometry(), menu.labSearch->geometry().adjusted(-1, -1, 1, 1));
    Mouse(menu.labSearch, QEvent::Leave);
    Mouse(menu.labOptions, QEvent::Enter);
    Click(menu.labOptions);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(menu.ResultCode, 60);

  // Off every line Enter still closes the menu, but with no command.
  TfrmTellmarMenu again(nullptr, &language);
  result = Run(again, false, [&] {
    // Leaving a label clears the selection to 0, unlike the keys, which go round from 1 to 7.
    Mouse(again.labInet, QEvent::Enter);
    Mouse(again.labInet, QEvent::Leave);
    EXPECT_EQ(again.Row, 0);
    Press(&again, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(again.ResultCode, 0);
}

TEST_F(TellmarMenu, TheFavouriteLineSaysWhetherTheBroadcastIsOne) {
  TfrmTellmarMenu menu(nullptr, &language);
  std::string shown;
  // The text is read during the run because the favourite state is an argument of Execute. The
  // same menu is then run again with the other state, which shows that the line is rebuilt each
  // time.
  Run(menu, true, [&] { shown = menu.labFav->text().toStdString(); });
  EXPECT_EQ(shown, language.GetTextNoAccel(114380070));
  EXPECT_NE(shown, "Sendung als Favorit aufnehmen");
  Run(menu, false, [&] { shown = menu.labFav->text().toStdString(); });
  EXPECT_EQ(shown, "Sendung als Favorit aufnehmen");
  EXPECT_EQ(menu.ResultCode, 0) << "each run starts without a command";
}

TEST_F(TellmarMenu, DrawsSevenGermanLinesWithTheSelectedOneFramed) {
  TfrmTellmarMenu menu(nullptr, &language);
  std::vector<std::string> texts;
  QImage image;
  Run(menu, false, [&] {
    Press(&menu, Qt::Key_Down, 2);
    image = RenderWidget(menu);
    for (const QLabel* line : {menu.labJump, menu.labFav, menu.labShowFav, menu.labSearch, menu.labInet,
                               menu.labOptions, menu.labDataUpd})
      texts.push_back(line->text().toStdString());
  });
  SaveSnapshot(image, "tellmar_menu");
  EXPECT_EQ(texts, (std::vector<std::string>{"Springe zu  < Jetzt >", "Sendung als Favorit aufnehmen",
                                             "Favoriten anzeigen", "Sendung suchen", "Sendung im Web  < Google >",
                                             "Optionen", "Daten aktualisieren"}));
  EXPECT_EQ(image.size(), QSize(708, 475));
  EXPECT_EQ(menu.windowTitle(), "Menü");
  // 235 / 255 is about 0.92; the tolerance of 0.01 covers rounding of the opacity to 8-bit steps,
  // each about 0.004.
  EXPECT_NEAR(menu.windowOpacity(), 235 / 255.0, 0.01);
  EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(menu.windowFlags() & Qt::WindowStaysOnTopHint);

  const QRect selected = menu.labShowFav->geometry();
  const QRect other = menu.labOptions->geometry();
  EXPECT_EQ(selected.width(), 518);
  // One pixel left of the label lies on the frame, and four pixels inside it lies on the line's
  // background.
  EXPECT_EQ(SamplePixel(image, selected.left() - 1, selected.center().y()), clSilver) << "the frame";
  EXPECT_EQ(SamplePixel(image, selected.left() + 4, selected.center().y()), 0x3C683A) << "the opaque line";
  EXPECT_NE(SamplePixel(image, other.left() + 4, other.center().y()), 0x3C683A) << "the others show the panel";
  // QRect's bottom and right are the last pixels inside the area, hence the inclusive loops. The
  // match is exact, so blended glyph edges do not count and one fully covered pixel is enough.
  const auto hasColour = [&](const QRect& area, TColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (SamplePixel(image, x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(hasColour(selected, clWhite)) << "the selected line writes white";
  EXPECT_FALSE(hasColour(other, clWhite));
  EXPECT_TRUE(hasColour(other, 0xB8D9DC)) << "the others write in the pale font colour";
}

}  // namespace
}  // namespace qv
