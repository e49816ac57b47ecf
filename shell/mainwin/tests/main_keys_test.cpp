// The main window's keys as a user presses them on the grid: each command runs once, the base
// window's Escape ends a drag, the header menu opens by its key and the overview by its letter.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QtTest/QTest>

#include "foundation/listings/ch_setup.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/testing/user_input.h"
#include "shell/mainwin/main_views.h"
#include "shell/mainwin/tests/main_fixture.h"
#include "shell/mediamenu/frm_tellmar_menu.h"
#include "shell/nextview/next_view_list.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"

namespace qv::test {
namespace {

class MainKeysTest : public MainWindowTest {
protected:
  // The window shown and active with the keyboard on its grid, as the user finds it.
  TfrmMain& ActiveWindow(TMainServices services) {
    TfrmMain& window = MakeWindow(std::move(services));
    // UserKey is given no target, so the window has to be settled, active and focused on its grid
    // before a test presses a key.
    Settle();
    EXPECT_TRUE(ShowActive(window));
    window.Browser->setFocus();
    return window;
  }
  TfrmMain& ActiveWindow() { return ActiveWindow(Services()); }

  static int AnswerByEscape(const std::function<void()>& act) {
    // The Escape closes the modal window from inside its own event loop; without it exec() would
    // not return. The result is the number of modal windows that appeared.
    return CountModalWindows(act, [](QWidget&) { UserKey(Qt::Key_Escape); });
  }
};

TEST_F(MainKeysTest, F10OpensTheOptionsOnceAndTheMediaCentresMenuOnce) {
  TfrmMain& window = ActiveWindow();
  std::vector<std::uint8_t> commands;
  // The handler opens a real modal dialog, as the options would. A key handled twice would
  // therefore show up both as a second window and as a second command.
  window.OnCommand = [&](std::uint8_t command) {
    commands.push_back(command);
    QDialog options(&window);
    options.exec();
  };
  EXPECT_EQ(AnswerByEscape([] { UserKey(Qt::Key_F10); }), 1);
  EXPECT_EQ(commands, std::vector<std::uint8_t>{TfrmMain::cmdOptions});
  // The first window goes now, so that it cannot compete with the second one for the keyboard.
  window_.reset();

  TMainServices services = Services();
  services.Features.MediaCentre = true;
  ActiveWindow(services);
  int menus = 0;
  EXPECT_EQ(CountModalWindows([] { UserKey(Qt::Key_F10); },
                              [&](QWidget& menu) {
                                // The cast gives null for another kind of window. A total of one
                                // and menus at one together mean that the single modal window was
                                // this menu.
                                menus += dynamic_cast<TfrmTellmarMenu*>(&menu) != nullptr;
                                UserKey(Qt::Key_Escape);
                              }),
            1);
  EXPECT_EQ(menus, 1);
}

TEST_F(MainKeysTest, EscapeEndsACaptionDragOrAFrameResizeAsInEveryWindow) {
  TfrmMain& window = ActiveWindow();
  const QRect start = window.geometry();
  QTest::mousePress(window.labMoveArea, Qt::LeftButton, {}, QPoint(300, 5));
  // The drag goes 40 pixels right and 20 down, from (300, 5) to (340, 25).
  QTest::mouseMove(window.labMoveArea, QPoint(340, 25));
  ASSERT_TRUE(window.Moving());
  // Without a real move before Escape, finding the old geometry afterwards would prove nothing.
  ASSERT_NE(window.pos(), start.topLeft());
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_FALSE(window.Moving());
  EXPECT_EQ(window.geometry(), start);
  // Escape ended the drag but the button still counts as pressed; the release lets the next press
  // start afresh.
  QTest::mouseRelease(window.labMoveArea, Qt::LeftButton, {}, QPoint(340, 25));

  QTest::mousePress(window.skfSSRight, Qt::LeftButton, {}, QPoint(2, 50));
  // From x 2 to x -80 the right edge is pulled 82 pixels to the left, towards a narrower window.
  QTest::mouseMove(window.skfSSRight, QPoint(-80, 50));
  ASSERT_NE(window.SizingMode(), 0);
  ASSERT_NE(window.width(), start.width());
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_EQ(window.SizingMode(), 0);
  EXPECT_EQ(window.geometry(), start);
  QTest::mouseRelease(window.skfSSRight, Qt::LeftButton, {}, QPoint(-80, 50));
}

TEST_F(MainKeysTest, ShiftF9OpensTheHeaderMenuForTheChannelUnderTheMouse) {
  TfrmMain& window = ActiveWindow();
  ASSERT_EQ(window.ViewIndex(), vwSummary);
  // One x serves both the channel lookup in the grid and the mouse position in the strip, so the
  // two must share their left edge.
  const QPoint header(window.Browser->width() / 3, 5);
  const std::int32_t channelId = window.Browser->GetChannelIdAtX(header.x());
  const TChannel* channel = channels_.FindChannel(channelId, 0);
  ASSERT_NE(channel, nullptr);
  // The key event carries no mouse position, so the cursor itself is placed over the header.
  QCursor::setPos(window.imgTVExplain->mapToGlobal(header));
  ASSERT_TRUE(UserKey(Qt::Key_F9, Qt::ShiftModifier));
  QMenu* menu = OpenPopupMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<QString> entries = MenuEntries(*menu);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().toStdString(), channel->GetDisplayName());
  EXPECT_EQ(window.HeaderChannelId(), channelId);
  menu->close();
}

TEST_F(MainKeysTest, TheOverviewsLetterLeadsBackToIt) {
  TfrmMain& window = ActiveWindow();
  window.SetView(vwFavorites);
  const QString caption = window.btnSummary->text();
  const qsizetype amp = caption.indexOf('&');
  // indexOf gives -1 without a "&", and amp + 1 would then silently pick the caption's first
  // character.
  ASSERT_GE(amp, 0) << caption.toStdString();
  // In "A&bc" the "&" is at 1, so the letter is "b", raised to "B": Qt's key codes for letters
  // equal the code points of their capitals.
  const QChar letter = caption[amp + 1].toUpper();
  ASSERT_TRUE(UserKey(Qt::Key(letter.unicode()), Qt::AltModifier));
  EXPECT_TRUE(ProcessEventsUntil([&] { return window.ViewIndex() == vwSummary; })) << caption.toStdString();
}

// A second view opened from the grid's menu has the keys: Escape closes it, and the main window,
// active again, takes the next key.
TEST_F(MainKeysTest, ASecondViewOpensWithTheKeyboardAndEscapeClosesIt) {
  TfrmMain& window = ActiveWindow();
  ASSERT_TRUE(UserKey(Qt::Key_F10, Qt::ShiftModifier));
  QMenu* menu = OpenPopupMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ChooseMenuEntry(*menu, QString::fromUtf8("Neue Programmansicht öffnen")));
  // The list is shared by the whole program, so exactly one entry also means that no earlier test
  // left a view behind.
  ASSERT_EQ(NextViewList.size(), 1u);
  TfrmNextView* view = NextViewList.front();
  // Activation arrives through the event queue. An Escape sent too early would go to the main
  // window.
  ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == view; }));
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_TRUE(ProcessEventsUntil([] { return NextViewList.empty(); }));
  EXPECT_TRUE(window.isVisible());
  // The closed view frees itself; its data leaves the cache before the cache goes.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FreeAllNextViews();
}

}  // namespace
}  // namespace qv::test
