/*
 * Exercises the second programme view through real windows, mouse clicks and keys. The fixture
 * fills a listing of its own, a test sets Marked on some records, and a view opened on that
 * listing takes copies of just those. The checks then read the view's own data, its grid and the
 * shared list of open views. Marks stay set between two opens in one test, so a later view also
 * collects the earlier ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest/QTest>

#include <optional>

#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "platform/gui/virtual_key.h"
#include "shell/detail/detail_window.h"
#include "platform/gui/testing/user_input.h"
#include "shell/detail/tests/detail_fixture.h"
#include "shell/detail/tests/grid_points.h"
#include "shell/nextview/next_view_list.h"

namespace qv::test {
namespace {

// Its destructor body runs before source_ and the base fixture are destroyed, so the views and the
// detail window are gone before anything they were given.
class NextViewTest : public DetailWindowTest {
protected:
  ~NextViewTest() override {
    FreeAllNextViews();
    FreeDetailWindow();
  }

  // Three broadcasts a day on each of the three channels over two days; the hour gives the start.
  void FillSource() {
    for (int day = 0; day < 2; ++day)
      for (int i = 0; i < channels_.GetChannelCount(); ++i)
        for (int hour : {9, 14, 20}) {
          // Times are days with the hour as a fraction: hour 9 on day 1 starts at DemoDay + 1.375
          // and stops 1/24 later. With three channels this makes 2 * 3 * 3 = 18 records.
          auto dat = std::make_unique<TTVDat>();
          dat->ChannelId = channels_.GetChannel(i)->ID;
          dat->Start = DemoDay + day + hour / 24.0;
          dat->Stop = dat->Start + 1 / 24.0;
          dat->Title = "Sendung " + std::to_string(hour);
          source_.Add(std::move(dat));
        }
  }
  // The exact comparison of floating-point times holds because the start is worked out by the same
  // expression as in FillSource. An hour other than 9, 14 or 20 gives null, which the tests do not
  // check for.
  TTVDat* At(int channelIndex, int day, int hour) {
    for (TTVDat* dat : source_.Records)
      if (dat->ChannelId == channels_.GetChannel(channelIndex)->ID && dat->Start == DemoDay + day + hour / 24.0)
        return dat;
    return nullptr;
  }

  // The reference stays good while further views open, since the list holds pointers; it ends when
  // the window is closed or freed.
  TfrmNextView& Open(TDateTime from, TDateTime to) {
    TfrmNextView& view = CreateNextView(Services());
    view.ShowRange(&source_, from, to);
    return view;
  }

  // The user points at a broadcast of the view and right-clicks it: the menu that opens, or null.
  static QMenu* RightClickBroadcast(TfrmNextView& view) {
    const std::optional<QPoint> at = BroadcastPoint(view, *view.Browser);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the null return ends the attempt.
    EXPECT_TRUE(at) << "the view shows no broadcast";
    if (!at) return nullptr;
    // The point is in the window's coordinates, while mouseMove wants those of the viewport.
    QTest::mouseMove(view.Browser->viewport(), view.Browser->viewport()->mapFrom(&view, *at));
    UserRightClick(view, *at);
    return OpenPopupMenu();
  }
  // False when no menu opened as well as when the entry could not be chosen.
  static bool Choose(TfrmNextView& view, const QString& entry) {
    QMenu* menu = RightClickBroadcast(view);
    return menu && ChooseMenuEntry(*menu, entry);
  }

  TVD source_;
};

TEST_F(NextViewTest, MarksOnOneChannelShowInTheDetailStyleOnSeveralInTheSummary) {
  FillSource();
  At(1, 0, 14)->Marked = 1;
  At(1, 1, 9)->Marked = 1;
  TfrmNextView& one = Open(DemoDay - 1, DemoDay + 5);
  EXPECT_EQ(one.OwnData().GetCount(), 2);
  EXPECT_EQ(one.Browser->PageStyle(), TPageStyle::psDetail);
  EXPECT_EQ(one.Browser->ActiveChannelId(), channels_.GetChannel(1)->ID);
  // The copies are the window's own.
  EXPECT_NE(one.OwnData().Records[0], At(1, 0, 14));
  // The range narrowed to the first and the last marked start.
  EXPECT_DOUBLE_EQ(one.Browser->FromDate(), DemoDay + 14 / 24.0);
  // The end is the start of the last marked broadcast, 9/24 into day 1, and not its stop an hour
  // later.
  EXPECT_DOUBLE_EQ(one.Browser->ToDate(), DemoDay + 1 + 9 / 24.0);

  At(2, 0, 20)->Marked = 1;
  TfrmNextView& several = Open(DemoDay - 1, DemoDay + 5);
  // The two marks on channel 1 are still set, so the new one on channel 2 makes three.
  EXPECT_EQ(several.OwnData().GetCount(), 3);
  EXPECT_EQ(several.Browser->PageStyle(), TPageStyle::psSummary);
  EXPECT_EQ(NextViewList.size(), 2u);
  Settle();
  RenderWidget(several);  // the grid draws the header strip while it paints
  Settle();
  SaveSnapshot(RenderWidget(several), "next_view_marked");

  // Only a bound the marks lie inside moves: the end asked for stays.
  TfrmNextView& narrow = Open(DemoDay + 0.5, DemoDay + 1);
  EXPECT_DOUBLE_EQ(narrow.Browser->FromDate(), DemoDay + 14 / 24.0);
  // The latest mark, at DemoDay + 1.375, lies past the end asked for, so the end is kept, although
  // the 20 o'clock mark at about DemoDay + 0.833 lies before it.
  EXPECT_DOUBLE_EQ(narrow.Browser->ToDate(), DemoDay + 1);
}

TEST_F(NextViewTest, TheFirstEscapeStopsSpeechTheSecondClosesAndFreesTheWindow) {
  FillSource();
  At(0, 0, 9)->Marked = 1;
  speech_.SetSpeaker(0);
  TfrmNextView& view = Open(DemoDay, DemoDay + 2);
  Settle();
  voice_->Start();
  // FormKeyDown takes the key by reference and may change it, so it is set afresh before the
  // second press.
  int escape = VK_ESCAPE;
  view.FormKeyDown(escape, Qt::NoModifier);
  EXPECT_EQ(voice_->Skips, 1);
  EXPECT_TRUE(view.isVisible());
  voice_->End();
  // The pointer turns null when the window is destroyed; the reference must not be used after
  // that.
  QPointer<TfrmNextView> gone(&view);
  escape = VK_ESCAPE;
  view.FormKeyDown(escape, Qt::NoModifier);
  EXPECT_TRUE(NextViewList.empty());
  // The close frees the window once its events have run.
  EXPECT_TRUE(ProcessEventsUntil([&] {
    // Qt keeps a deferred delete back for the event loop, which the test does not run, so it is
    // sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gone.isNull();
  }));
}

TEST_F(NextViewTest, StayInFrontKeepsTheMarksAndEnterOpensTheDetailWindow) {
  FillSource();
  At(0, 0, 9)->Marked = 1;
  At(0, 0, 14)->Marked = 1;
  TfrmNextView& view = Open(DemoDay, DemoDay + 2);
  Settle();
  ASSERT_TRUE(ShowActive(view));
  EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(Choose(view, "Immer im Vordergrund"));  // the setting was off: now on, as the window already is
  EXPECT_TRUE(user_.DetailStayInFront);
  ASSERT_TRUE(Choose(view, "Immer im Vordergrund"));
  EXPECT_FALSE(user_.DetailStayInFront);
  EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Toggling the window flag must leave the grid bound to the same data, with both copies still in
  // it.
  EXPECT_EQ(view.Browser->Data(), &view.OwnData());
  EXPECT_EQ(view.OwnData().GetCount(), 2);
  ASSERT_TRUE(ShowActive(view));

  // A further view of this one's marks, from the submenu of the marked broadcasts.
  view.Browser->SignAll();
  QMenu* menu = RightClickBroadcast(view);
  ASSERT_EQ(menu, view.mnuBrowser);
  // Highlighting the submenu's entry lets the Right key open it, as it would for a user.
  menu->setActiveAction(view.popSigned->menuAction());
  ASSERT_TRUE(UserKey(Qt::Key_Right));
  ASSERT_EQ(OpenPopupMenu(), view.popSigned);
  ASSERT_TRUE(ChooseMenuEntry(*view.popSigned, "In einer neuen Ansicht zeigen"));
  ASSERT_EQ(NextViewList.size(), 2u);
  // A new view is appended, so back() is the one just opened; its source was the first view's own
  // data, not the fixture's.
  EXPECT_EQ(NextViewList.back()->OwnData().GetCount(), 2);

  ASSERT_TRUE(ShowActive(view));
  menu = RightClickBroadcast(view);
  ASSERT_EQ(menu, view.mnuBrowser);
  // Read while the menu is open, because the right-click made this broadcast the active one. The
  // two copies differ in title, so the title tells which one the detail window shows.
  TTVDat* active = view.Browser->GetActiveDat();
  ASSERT_NE(active, nullptr) << "the broadcast under the mouse";
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Details anzeigen"));
  ASSERT_TRUE(DetailWindow);
  EXPECT_EQ(DetailWindow->Cast()->Title, active->Title);
  FreeAllNextViews();
  EXPECT_TRUE(NextViewList.empty());
}

// The grid's menu opens at the mouse on a right-click and at the active cell by the menu key.
TEST_F(NextViewTest, TheGridMenuOpensByRightClickAndByTheMenuKey) {
  FillSource();
  At(0, 0, 9)->Marked = 1;
  // A second channel gives the grid more than one column of data to open the menu on.
  At(1, 0, 14)->Marked = 1;
  TfrmNextView& view = Open(DemoDay, DemoDay + 2);
  Settle();
  ASSERT_TRUE(ShowActive(view));
  QMenu* menu = RightClickBroadcast(view);
  ASSERT_EQ(menu, view.mnuBrowser);
  EXPECT_EQ(menu->pos(), view.mapToGlobal(*BroadcastPoint(view, *view.Browser)));
  const std::vector<QString> entries = MenuEntries(*menu);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front(), "Details anzeigen");
  EXPECT_EQ(entries.back(), "Raster mit der Hand verschieben");
  menu->close();

  // The menu key goes to the focused widget, so the grid needs the focus first.
  view.Browser->setFocus();
  ASSERT_TRUE(UserMenuKey());
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, view.mnuBrowser);
  // The cell's point is in viewport coordinates and is mapped to the screen to compare with the
  // menu's position.
  TPoint cell;
  view.Browser->GetNavCellPoint(cell);
  EXPECT_EQ(menu->pos(), view.Browser->viewport()->mapToGlobal(QPoint(cell.X, cell.Y)));
  SaveSnapshot(RenderWidget(*menu), "next_view_menu");
  menu->close();

  ASSERT_TRUE(UserKey(Qt::Key_F10, Qt::ShiftModifier));
  EXPECT_EQ(OpenPopupMenu(), view.mnuBrowser);
  view.mnuBrowser->close();
}

TEST_F(NextViewTest, TheGenreWindowsLookUpReachesEveryOpenView) {
  FillSource();
  At(0, 0, 9)->Marked = 1;
  TfrmNextView& first = Open(DemoDay, DemoDay + 2);
  TfrmNextView& second = Open(DemoDay, DemoDay + 2);
  // The views hold just a pointer to this local, which dies before the fixture frees them; the
  // null lookup below takes it back in time.
  TGenres filter;
  SetNextViewsGenreLookup(&filter);
  for (TfrmNextView* view : {&first, &second}) EXPECT_TRUE(view->Browser->OnGenreMatch);
  SetNextViewsGenreLookup(nullptr);
  for (TfrmNextView* view : {&first, &second}) EXPECT_FALSE(view->Browser->OnGenreMatch);
}

}  // namespace
}  // namespace qv::test
