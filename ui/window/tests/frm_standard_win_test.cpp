/*
 * Tests TfrmStandardWin by driving it much as a user would: mouse events on its frame parts, keys
 * through FormKeyDown, clicks on the title buttons and posted messages. The window is a member of
 * the fixture and starts raw, so a test calls Create, or FormCreate itself, before it looks at the
 * result. Features, skin entries and monitors are state around the window that a test changes to
 * reach a case. Outer sizes are mostly expected as work size plus FrameWidth and FrameHeight, so
 * they do not depend on the size of the skin's frame images.
 */
#include "ui/window/frm_standard_win.h"

#include <QApplication>
#include <QTimer>

#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/testing/user_input.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

// Create gives a work area of 400 by 200 unless told otherwise. LayoutWindow comes last, after the
// calls that choose the size and the images it has to place.
class StandardWin : public WindowTest {
protected:
  // A sizeable window, skinned and laid out as a descendant's FormCreate leaves it.
  void Create(int workWidth = 400, int workHeight = 200) {
    win_.FormCreate();
    win_.SetCaption("Fenster");
    win_.SetSizeable(true);
    win_.SetWorkSize(workWidth, workHeight);
    win_.ApplySkin();
    win_.LayoutWindow();
  }
  TLanguage language_;  // outlives the window, which unregisters from it
  TfrmStandardWin win_;
};

// Three buttons (minimise, maximise, close) ask for FrameCorner_3; the special button and help
// bring it to five and to FrameCorner_5, so the image name carries the number of visible buttons.
TEST_F(StandardWin, FrameAndTitleButtonsInTheirOrder) {
  Create();
  EXPECT_EQ(win_.FrameWidth(), win_.skfSSLeft->width() + win_.skfSSRight->width());
  EXPECT_EQ(win_.Width(), 400 + win_.FrameWidth());
  EXPECT_EQ(win_.Height(), 200 + win_.FrameHeight());
  EXPECT_EQ(win_.WorkRect(), (TWorkRect{win_.skfSSLeft->width(), win_.skfSSTop->height(), 400, 200}));
  EXPECT_EQ(win_.skfSSSizeCorner->ImageName(), "FrameBottomRightSizable");
  EXPECT_EQ(win_.skfSSButtonCorner->ImageName(), "FrameCorner_3");
  EXPECT_FALSE(win_.CornerMissing());
  EXPECT_TRUE(win_.btnwinHlp->isHidden()) << "no help topic";
  EXPECT_EQ(win_.skfSSButtonCorner->x() + win_.skfSSButtonCorner->width(), win_.Width());
  EXPECT_EQ(win_.skfSSSizeCorner->geometry().bottomRight(), QPoint(win_.Width() - 1, win_.Height() - 1));
  SaveSnapshot(RenderWidget(win_), "standard_win");

  win_.OnSpecialButtonClick = [](QObject*) {};
  win_.SetHelpTopic("Help_Print.htm");
  win_.SetSizeable(true);
  win_.ApplySkin();
  win_.LayoutWindow();
  EXPECT_EQ(win_.skfSSButtonCorner->ImageName(), "FrameCorner_5");
  const std::vector<TSpeedButton97*> order = {win_.btnwinHlp, win_.btnwinMinimise, win_.btnwinMaximise,
                                              win_.btnSpezial, win_.btnWinClose};
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_FALSE(order[i]->isHidden());
    EXPECT_EQ(order[i]->x(), order[i - 1]->x() + order[i - 1]->width() + 1) << i;
  }
  // A button counts with its gap of 1: at a width of 20, five make 105, and in a corner 125 wide
  // the row starts (125 - 105) / 2 + 1 = 11 pixels from its left.
  const int total = 5 * (win_.btnWinClose->width() + 1);
  EXPECT_EQ(win_.btnwinHlp->x(),
            win_.skfSSButtonCorner->x() + (win_.skfSSButtonCorner->width() - total) / 2 + 1);
  SaveSnapshot(RenderWidget(win_), "standard_win_five_buttons");
}

// With minimise switched off two buttons remain, so the window looks for FrameCorner_2. That entry
// is removed here, and the window falls back to FrameCorner_0 and places the row from its own
// right edge instead of in the corner image.
TEST_F(StandardWin, WithoutACornerImageTheButtonsStandBeforeTheRoundedEdge) {
  WindowServices().Features.Minimize = false;
  std::erase_if(skin_.Entries, [](const auto& entry) { return entry->Name == "FrameCorner_2"; });
  ASSERT_EQ(skin_.FindSkinObj("FrameCorner_2"), nullptr);
  Create();
  // Maximise and close, and no corner for two buttons.
  EXPECT_TRUE(win_.CornerMissing());
  EXPECT_EQ(win_.skfSSButtonCorner->ImageName(), "FrameCorner_0");
  const int total = 2 * (win_.btnWinClose->width() + 1);
  EXPECT_EQ(win_.btnwinMaximise->x(), win_.Width() - total - skin_.WindowRoundness);
}

// A window is not sizeable until SetSizeable says so, which this test leaves out. The edge and
// maximise handlers are called directly, so the refusal has to come from them and not from a
// hidden button.
TEST_F(StandardWin, NotSizeableShowsOnlyTheCloseButtonAndIgnoresTheEdges) {
  win_.FormCreate();
  win_.SetWorkSize(300, 100);
  win_.ApplySkin();
  EXPECT_TRUE(win_.btnwinMaximise->isHidden());
  EXPECT_TRUE(win_.btnwinMinimise->isHidden());
  EXPECT_FALSE(win_.btnWinClose->isHidden());
  EXPECT_EQ(win_.skfSSSizeCorner->ImageName(), "FrameBottomRight");
  const QSize before = win_.size();
  win_.EdgeMouseDown(win_.skfSSRight, TMouseButton::mbLeft, 2, 10);
  win_.WinSizer(100, 10);
  EXPECT_EQ(win_.size(), before);
  win_.btnwinMaximiseClick();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);
}

TEST_F(StandardWin, CaptionDragMovesAndEscPutsItBack) {
  Create();
  win_.SetBounds(100, 100, win_.Width(), win_.Height());
  SendMouse(win_.labMoveArea, QEvent::MouseButtonPress, {50, 10});
  EXPECT_TRUE(win_.Moving());
  SendMouse(win_.labMoveArea, QEvent::MouseMove, {80, 30});
  // The window moves by the distance from the press: (80, 30) - (50, 10) is (30, 20), added to
  // (100, 100).
  EXPECT_EQ(win_.pos(), QPoint(130, 120));
  int key = VK_ESCAPE;
  win_.FormKeyDown(key, Qt::NoModifier);
  EXPECT_EQ(win_.pos(), QPoint(100, 100));
  EXPECT_FALSE(win_.Moving());
  EXPECT_EQ(key, 0) << "that Escape ends the drag and nothing else";

  SendMouse(win_.labMoveArea, QEvent::MouseButtonPress, {50, 10}, Qt::RightButton);
  EXPECT_FALSE(win_.Moving()) << "only the left button drags";
  SendMouse(win_.labMoveArea, QEvent::MouseButtonPress, {50, 10});
  SendMouse(win_.labMoveArea, QEvent::MouseMove, {60, 10});
  SendMouse(win_.labMoveArea, QEvent::MouseButtonRelease, {60, 10});
  EXPECT_FALSE(win_.Moving());
  EXPECT_EQ(win_.pos(), QPoint(110, 100));
}

TEST_F(StandardWin, DoubleClickOnTheCaptionMaximisesWithoutStartingADrag) {
  Create();
  SendMouse(win_.labMoveArea, QEvent::MouseButtonPress, {50, 10});
  SendMouse(win_.labMoveArea, QEvent::MouseButtonRelease, {50, 10});
  // Qt sends the double click in place of the second press, so the sequence is press, release,
  // double click, release.
  SendMouse(win_.labMoveArea, QEvent::MouseButtonDblClick, {50, 10});
  EXPECT_EQ(win_.WindowState(), TWindowState::wsMaximized);
  EXPECT_FALSE(win_.Moving());
  EXPECT_EQ(win_.geometry(), QRect(0, 0, 1920, 1040));
  SendMouse(win_.labMoveArea, QEvent::MouseButtonRelease, {50, 10});
  SendMouse(win_.labMoveArea, QEvent::MouseButtonPress, {50, 10});
  EXPECT_FALSE(win_.Moving()) << "a maximised window does not move";

  SendMouse(win_.labMoveArea, QEvent::MouseButtonDblClick, {50, 10});
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(win_.size(), QSize(400 + win_.FrameWidth(), 200 + win_.FrameHeight()));
}

// Goes through the right edge, the bottom, the left edge and the corner. A drag ended by Esc puts
// the size back and fires no OnSizeChanged, while the event comes when a drag ends with the button
// released.
TEST_F(StandardWin, SizingLimitsAndEsc) {
  Create();
  win_.SetBounds(500, 300, win_.Width(), win_.Height());
  const QSize start = win_.size();
  int sizeChanged = 0;
  win_.OnSizeChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &win_);
    ++sizeChanged;
  };

  SendMouse(win_.skfSSRight, QEvent::MouseButtonPress, {2, 10});
  EXPECT_EQ(win_.SizingMode(), 2);
  SendMouse(win_.skfSSRight, QEvent::MouseMove, {32, 10});
  EXPECT_EQ(win_.size(), start + QSize(30, 0));
  EXPECT_EQ(win_.NormalWidth, 430) << "the work width";
  // Far past the opposite edge the size stops at 1 and does not turn negative; from the left edge
  // the stop is 20.
  SendMouse(win_.skfSSRight, QEvent::MouseMove, {-5000, 10});
  EXPECT_EQ(win_.width(), 1);
  int key = VK_ESCAPE;
  win_.FormKeyDown(key, Qt::NoModifier);
  EXPECT_EQ(win_.size(), start);
  EXPECT_EQ(win_.NormalWidth, 400);
  EXPECT_EQ(win_.SizingMode(), 0);
  EXPECT_EQ(sizeChanged, 0);

  SendMouse(win_.skfSSBottom, QEvent::MouseButtonPress, {10, 2});
  SendMouse(win_.skfSSBottom, QEvent::MouseMove, {10, -5000});
  EXPECT_EQ(win_.height(), 1);
  SendMouse(win_.skfSSBottom, QEvent::MouseButtonRelease, {10, -5000});
  EXPECT_EQ(sizeChanged, 1);

  win_.SetWorkSize(400, 200);
  SendMouse(win_.skfSSLeft, QEvent::MouseButtonPress, {2, 10});
  SendMouse(win_.skfSSLeft, QEvent::MouseMove, {-48, 10});
  // Dragging 50 to the left moves the left edge from 500 to 450 and widens by the same 50, so the
  // right edge stays where it was.
  EXPECT_EQ(win_.geometry(), QRect(450, 300, start.width() + 50, start.height()));
  SendMouse(win_.skfSSLeft, QEvent::MouseMove, {5000, 10});
  EXPECT_EQ(win_.width(), 20) << "never narrower than 20 from the left";
  SendMouse(win_.skfSSLeft, QEvent::MouseButtonRelease, {5000, 10});

  win_.SetWorkSize(400, 200);
  SendMouse(win_.skfSSSizeCorner, QEvent::MouseButtonPress, {3, 3});
  SendMouse(win_.skfSSSizeCorner, QEvent::MouseMove, {13, 23});
  EXPECT_EQ(win_.size(), start + QSize(10, 20));
}

TEST_F(StandardWin, RestoringPullsTheWindowBackOntoTheWorkAreaInTenPixelSteps) {
  Create();
  win_.SetBounds(1805, 905, 400, 300);
  win_.btnwinMaximiseClick();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsMaximized);
  win_.btnwinMaximiseClick();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);
  // On a work area of 1920 by 1040, x goes back 29 steps to 1515, where the right edge is 1915; at
  // 1525 it would be 1925. y goes back 17 steps to 735, with the bottom at 1035.
  EXPECT_EQ(win_.geometry(), QRect(1515, 735, 400, 300));
  EXPECT_EQ(win_.NormalWidth + win_.FrameWidth(), 400);
  EXPECT_EQ(win_.NormalHeight + win_.FrameHeight(), 300);
}

TEST_F(StandardWin, ASkinChangeKeepsTheWorkSize) {
  Create();
  SendMouse(win_.skfSSSizeCorner, QEvent::MouseButtonPress, {3, 3});
  SendMouse(win_.skfSSSizeCorner, QEvent::MouseMove, {53, 33});
  SendMouse(win_.skfSSSizeCorner, QEvent::MouseButtonRelease, {53, 33});
  const QRect sized = win_.geometry();
  // Three rounds, so that a size which creeps with each skin change shows up; ProcessMessages lets
  // the window handle one change before the next.
  for (int i = 0; i < 3; ++i) {
    skin_.NotifySkinChanged();
    ProcessMessages();
  }
  EXPECT_EQ(win_.geometry(), sized);
  EXPECT_EQ(win_.WorkRect().Width, 450);
}

TEST_F(StandardWin, SkinAndLanguageMessagesReachTheWindow) {
  ASSERT_TRUE(UseShippedLanguage(language_));
  // The tag is the number of a language text, here the one reading Fehler. It is set before
  // FormCreate, which fetches the text; a caption set later lasts until the next language message.
  win_.SetTag(114010601);
  win_.FormCreate();
  EXPECT_EQ(win_.Caption(), "Fehler") << "FormCreate translates";
  EXPECT_EQ(win_.labCap->text().toStdString(), "Fehler");
  win_.SetCaption("anders");
  win_.ApplySkin();
  EXPECT_EQ(win_.labCap->text().toStdString(), "anders") << "ApplySkin shows the caption";
  language_.PostToWindows(WM_QV_LANGUAGECHANGED, 0, 0);
  ProcessMessages();
  EXPECT_EQ(win_.labCap->text().toStdString(), "Fehler");
  EXPECT_EQ(win_.popClose->text().toStdString(), "Schließen");

  skin_.ColFace = 0x123456;
  // Posted messages wait in the queue, so the window reacts no earlier than in ProcessMessages.
  // WParam 2 must leave the colour alone although ColFace has already changed.
  skin_.PostToWindows(WM_QV_SKINCHANGED, 2, 0);
  ProcessMessages();
  EXPECT_NE(win_.Color, 0x123456) << "only WParam 1 is a skin change";
  skin_.NotifySkinChanged();
  ProcessMessages();
  EXPECT_EQ(win_.Color, 0x123456);
}

// With or without a window manager: the modal window has the keys while it is up, and the
// window it came from has them again when it closes.
TEST_F(StandardWin, AModalWindowTakesTheKeysAndHandsThemBack) {
  Create();
  QWidget owner;
  ASSERT_TRUE(ShowActive(owner));
  const int shown = CountModalWindows([this] { win_.ShowModal(); },
                                      [this](QWidget& modal) {
                                        EXPECT_TRUE(modal.isActiveWindow());
                                        win_.ModalResult = mrOk;
                                      });
  EXPECT_EQ(shown, 1);
  // Activation comes back from the window system through events, so the test waits for it instead
  // of asking once.
  EXPECT_TRUE(ProcessEventsUntil([&] { return owner.isActiveWindow(); }));
}

// The program's end (a stop from outside) while a modal window waits for the user closes it and
// ends the program's loop; a modal window asked for after that does not wait either.
TEST_F(StandardWin, TheProgramsEndClosesAWaitingModalWindow) {
  Create();
  // -1 is no result expected here, so a ShowModal that was not reached or did not return is not
  // taken for a cancel.
  int first = -1, second = -1;
  // Started by a timer, because the modal window has to wait inside the loop that exec() runs; the
  // exit 20 ms later then arrives while ShowModal is waiting.
  QTimer::singleShot(0, &win_, [&] {
    QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
    // Only should the window go on waiting: it then gives way to the test.
    QTimer::singleShot(5000, &win_, [&] {
      win_.ModalResult = mrOk;
      QCoreApplication::exit(1);
    });
    first = win_.ShowModal();
    EXPECT_FALSE(win_.isVisible());
    // Asked again only after a cancel: had the guard ended the first wait, a second one would have
    // nothing left to end it.
    if (first == mrCancel) second = win_.ShowModal();
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(first, mrCancel);
  EXPECT_EQ(second, mrCancel);
  EXPECT_FALSE(win_.isVisible());
}

TEST_F(StandardWin, HelpNeedsATopicAndTheEditionsSwitch) {
  Create();
  int helps = 0;
  win_.OnHelp = [&](QObject*) { ++helps; };
  // F1 is spent on the help, so each press starts with the key again.
  const auto pressF1 = [this] {
    int key = VK_F1;
    win_.FormKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
  };
  pressF1();
  EXPECT_EQ(helps, 0) << "no topic";
  win_.SetHelpTopic("Help_Search.htm");
  EXPECT_FALSE(win_.btnwinHlp->isHidden());
  pressF1();
  win_.btnwinHlpClick();
  EXPECT_EQ(helps, 2);
  WindowServices().Features.Help = false;
  win_.SetHelpTopic("Help_Search.htm");
  EXPECT_TRUE(win_.btnwinHlp->isHidden());
  pressF1();
  EXPECT_EQ(helps, 2);
}

// A handler set on the window replaces the built-in action: after the three clicks the state is
// still wsNormal. Without the handler, minimise acts again. The sender handed over is the button,
// not the window.
TEST_F(StandardWin, TitleButtonEventsTakeTheirPlace) {
  Create();
  std::vector<QObject*> senders;
  const auto record = [&](QObject* sender) { senders.push_back(sender); };
  win_.OnCloseButtonClick = record;
  win_.OnMaximizeButtonClick = record;
  win_.OnMinimizeButtonClick = record;
  win_.btnwinMaximise->click();
  win_.btnwinMinimise->click();
  win_.btnWinClose->click();
  EXPECT_EQ(senders, (std::vector<QObject*>{win_.btnwinMaximise, win_.btnwinMinimise, win_.btnWinClose}));
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);

  win_.OnMinimizeButtonClick = nullptr;
  win_.btnwinMinimiseClick();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsMinimized);
}

// With the feature off, Maximize() leaves a window in its normal state as it is, even when called
// directly and not through the hidden button.
TEST_F(StandardWin, TheEditionsMaximiseSwitchOnlyRestores) {
  Create();
  WindowServices().Features.Maximize = false;
  win_.SetSizeable(true);
  EXPECT_TRUE(win_.btnwinMaximise->isHidden());
  win_.Maximize();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);
}

TEST_F(StandardWin, ShowsItsTopicInTheApplicationsHelp) {
  TFakeHelpViewer viewer;
  ScopedService<THelpViewer> installed(viewer);
  WindowServices().HelpFile = "/opt/quorvane/Quorvane.chm";
  Create();
  win_.SetHelpTopic("Help_Print.htm");
  win_.btnwinHlp->click();
  ASSERT_EQ(viewer.requests.size(), 1u);
  EXPECT_EQ(viewer.requests[0].fileName, "/opt/quorvane/Quorvane.chm::/Help_Print.htm");
  EXPECT_EQ(viewer.requests[0].command, HH_DISPLAY_TOPIC);
}

TEST_F(StandardWin, RoundCornersAndTheMaximisedStateEndsWithTheWindow) {
  Create();
  const QRegion shape = win_.mask();
  // The two top corner pixels are cut away, while the middle of the top edge stays; a point
  // WindowRoundness in from both sides already lies inside the shape.
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(win_.Width() - 1, 0)));
  EXPECT_TRUE(shape.contains(QPoint(win_.Width() / 2, 0)));
  EXPECT_TRUE(shape.contains(QPoint(skin_.WindowRoundness, skin_.WindowRoundness)));

  win_.Maximize();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsMaximized);
  win_.FormDestroy();
  EXPECT_EQ(win_.WindowState(), TWindowState::wsNormal);
}

// The window lies in the middle of the work area of the monitor it is on, wherever that work
// area starts; one larger than the work area keeps its top left corner on it.
TEST_F(StandardWin, CentresOnTheWorkAreaOfItsMonitor) {
  struct TCase {
    const char* name;
    std::vector<TMonitor> monitors;
    QRect before;
    QPoint expected;
  };
  // The rectangles of a monitor give left, top, right and bottom, so this one is 1280 wide; the
  // QRect values give x, y, width and height. A window 400 wide is centred on it at 1920 + (1280 -
  // 400) / 2 = 2360.
  const TMonitor second{{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false};
  const TCase cases[] = {
      {"task bar at the bottom", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}, {10, 10, 400, 300}, {760, 370}},
      {"task bar on the left", {{{0, 0, 1920, 1080}, {100, 0, 1920, 1080}, true}}, {10, 10, 400, 300}, {810, 390}},
      {"task bar at the top", {{{0, 0, 1920, 1080}, {0, 60, 1920, 1080}, true}}, {10, 10, 400, 300}, {760, 420}},
      {"second monitor", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}, second}, {2000, 10, 400, 300}, {2360, 362}},
      {"small screen", {{{0, 0, 800, 600}, {0, 40, 800, 600}, true}}, {10, 10, 1000, 700}, {0, 40}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    screens_.monitors = c.monitors;
    Create();
    win_.SetBounds(c.before.x(), c.before.y(), c.before.width(), c.before.height());
    win_.CenterOnWorkArea();
    EXPECT_EQ(win_.pos(), c.expected);
  }
}

}  // namespace
}  // namespace qv
