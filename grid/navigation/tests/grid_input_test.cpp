// The grid under the mouse, the wheel and the keyboard, hosted as the main window hosts it.
#include <gtest/gtest.h>

#include "grid/cells/day_part.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "grid/navigation/tests/host_window.h"

namespace qv::test {
namespace {

constexpr int EveningTop = 18 * 60 * SamplePixelsPerMinute;
const char* const LongTitle = "Ein ausgesprochen langer Titel, der in keine Zelle passt";

// Three columns of one-hour broadcasts from 18:00 to midnight, shown from 18:00 in a window
// two columns wide; the first broadcast of the first column has a title too long
// for its cell.
class GridInput : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    for (std::int32_t channel = 1; channel <= 3; ++channel)
      for (int hour = 18; hour < 24; ++hour)
        casts_[channel - 1][hour - 18] = Add(channel, Day + hour * Hour, Day + (hour + 1) * Hour,
                                             channel == 1 && hour == 18 ? LongTitle : "Sendung " + std::to_string(hour));
    host_ = std::make_unique<THostWindow>(data_, channels_, dataSet_);
    grid().SetDateRange(Day, Day + 1);
    host_->resize(grid().CellExtent() * 2, 420);
    host_->show();
    grid().EnsureLayout();
    grid().VertScrollBar().SetPosition(EveningTop);
    ASSERT_EQ(grid().VertScrollBar().Position(), EveningTop);
    // There the motion would end: wheel and keys go on from here.
    grid().SoftScrollToY(EveningTop);
    grid().StopSoftScroll();
    // The painters find the cut titles.
    RenderWidget(*host_);
  }
  void TearDown() override {
    host_.reset();
    GridFixture::TearDown();
  }

  TTVBrowser& grid() { return host_->Grid(); }
  TTVDat* cast(int channel, int hour) { return casts_[channel - 1][hour - 18]; }
  TCell* cellOf(const TTVDat* dat) {
    for (const auto& cell : grid().Cells())
      if (cell->Dat == dat) return cell.get();
    return nullptr;
  }
  // A client point inside the broadcast's cell, (dx, dy) from its top-left corner.
  TPoint pointIn(const TTVDat* dat, int dx = 60, int dy = 30) {
    const TRect& r = cellOf(dat)->Bounds;
    return {r.Left + dx - grid().HorzScrollBar().Position(), r.Top + dy - grid().VertScrollBar().Position()};
  }
  void click(const TTVDat* dat, Qt::MouseButton button = Qt::LeftButton) {
    const TPoint p = pointIn(dat);
    host_->Click(p.X, p.Y, button);
  }

  TTVDat* casts_[3][6] = {};
  std::unique_ptr<THostWindow> host_;
};

TEST_F(GridInput, ALeftClickTogglesTheMarkAndPicksTheActiveCell) {
  click(cast(2, 19));
  EXPECT_TRUE(cast(2, 19)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), cast(2, 19));
  EXPECT_EQ(grid().GetActiveDat(), cast(2, 19));
  EXPECT_EQ(host_->selectChanged, 1);
  EXPECT_EQ(host_->activeChanged, 1);
  EXPECT_EQ(host_->Status(), "Sendung 19");
  click(cast(2, 19));
  EXPECT_FALSE(cast(2, 19)->Marked);
  // Multiple selection is the default: marks add up.
  click(cast(1, 20));
  click(cast(2, 21));
  EXPECT_TRUE(cast(1, 20)->Marked);
  EXPECT_TRUE(cast(2, 21)->Marked);
  EXPECT_EQ(grid().GetSignedCount(), 2);
}

// A host whose handlers rebuild the view (and count the marks, which lays the new cells out)
// frees the cells under the click while the grid still walks them; the sanitiser build reports
// any later touch of one.
TEST_F(GridInput, HandlersThatRebuildTheCellsDuringAClickLeaveNoCellInUse) {
  const auto rebuild = [this](QObject*) {
    grid().RebuildView();
    grid().GetSignedCount();
  };
  grid().OnSelectChanged = rebuild;
  click(cast(2, 19));
  EXPECT_TRUE(cast(2, 19)->Marked);
  grid().SetMultiSelect(false);
  click(cast(2, 20));
  EXPECT_TRUE(cast(2, 20)->Marked);
  grid().OnSelectChanged = nullptr;
  grid().OnActiveNavCellChanged = rebuild;
  click(cast(1, 21));
  EXPECT_TRUE(cast(1, 21)->Marked);
  click(cast(1, 22), Qt::RightButton);
  // The new cells answer as usual.
  grid().OnActiveNavCellChanged = nullptr;
  click(cast(1, 23));
  EXPECT_TRUE(cast(1, 23)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), cast(1, 23));
}

TEST_F(GridInput, TheHandCursorMarksNothingButStillPicksTheCell) {
  grid().setCursor(Qt::PointingHandCursor);
  click(cast(1, 19));
  EXPECT_FALSE(cast(1, 19)->Marked);
  EXPECT_EQ(host_->selectChanged, 0);
  EXPECT_EQ(grid().GetNavCellDat(), cast(1, 19));
  EXPECT_EQ(host_->activeChanged, 1);
}

TEST_F(GridInput, SingleSelectionKeepsOnlyTheLastClickedMarked) {
  grid().SetMultiSelect(false);
  click(cast(1, 19));
  click(cast(2, 20));
  EXPECT_FALSE(cast(1, 19)->Marked);
  EXPECT_TRUE(cast(2, 20)->Marked);
  click(cast(2, 20));
  EXPECT_FALSE(cast(2, 20)->Marked);
  EXPECT_EQ(grid().GetSignedCount(), 0);
}

TEST_F(GridInput, TheRightButtonPicksTheCellQuietlyAndMarksOnlyWhenAllowed) {
  click(cast(1, 19), Qt::RightButton);
  EXPECT_FALSE(cast(1, 19)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), cast(1, 19));
  EXPECT_EQ(host_->activeChanged, 0);
  EXPECT_EQ(host_->selectChanged, 0);
  grid().AllowRightMouseSinging = true;
  click(cast(2, 19), Qt::RightButton);
  EXPECT_TRUE(cast(2, 19)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), cast(2, 19));
  EXPECT_EQ(host_->activeChanged, 0);
  // Without cell selection only the mark changes.
  grid().SetConditions(bcAllowSigning);
  grid().EnsureLayout();
  click(cast(2, 20));
  EXPECT_TRUE(cast(2, 20)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), nullptr);
  // Without signing nothing is marked.
  grid().SetConditions(bcAllowCellSelect);
  grid().EnsureLayout();
  click(cast(2, 21));
  EXPECT_FALSE(cast(2, 21)->Marked);
  EXPECT_EQ(grid().GetNavCellDat(), cast(2, 21));
}

TEST_F(GridInput, AMouseUpWithinNinePixelsIsAClickOnTheBroadcast) {
  struct Case {
    int dx, dy;
    bool clicks;
  };
  const Case cases[] = {{0, 0, true}, {9, 0, true}, {0, -9, true}, {9, 9, true}, {10, 0, false}, {0, 10, false},
                        {-10, 3, false}};
  for (const Case& c : cases) {
    host_->clicked.clear();
    const TPoint p = pointIn(cast(1, 20));
    host_->Move(p.X, p.Y);
    host_->Press(p.X, p.Y);
    host_->Release(p.X + c.dx, p.Y + c.dy);
    ASSERT_EQ(host_->clicked.size(), c.clicks ? 1u : 0u) << c.dx << " " << c.dy;
    if (c.clicks) {
      EXPECT_EQ(host_->clicked.front(), cast(1, 20));
    }
  }
  // A stopped motion ends the press: no click.
  host_->clicked.clear();
  const TPoint p = pointIn(cast(1, 20));
  host_->Press(p.X, p.Y);
  grid().StopSoftScroll();
  host_->Release(p.X, p.Y);
  EXPECT_TRUE(host_->clicked.empty());
}

TEST_F(GridInput, DraggingWithTheHandKeepsTheGrabbedPointUnderTheMouse) {
  grid().setCursor(Qt::PointingHandCursor);
  grid().HorzScrollBar().SetPosition(20);
  host_->Press(200, 150);
  host_->Move(150, 110);
  EXPECT_EQ(grid().SoftTarget(), (TPoint{20 + 200 - 150, EveningTop + 150 - 110}));
  grid().StopSoftScroll();
  // With the default cursor a drag does not scroll.
  grid().unsetCursor();
  host_->Press(200, 150);
  host_->Move(100, 100);
  EXPECT_EQ(grid().SoftTarget(), (TPoint{20 + 200 - 150, EveningTop + 150 - 110}));
  host_->Release(100, 100);
}

TEST_F(GridInput, HoveringACutTitleShowsItWholeAndTellsTheHost) {
  const TPoint p = pointIn(cast(1, 18));
  host_->Move(p.X, p.Y);
  EXPECT_EQ(grid().HoverDat(), cast(1, 18));
  EXPECT_EQ(host_->mouseOverChanged, 1);
  EXPECT_EQ(host_->Status(), LongTitle);
  ASSERT_TRUE(grid().ExtraTitle());
  EXPECT_EQ(grid().ExtraTitle()->Cell, cellOf(cast(1, 18)));
  // Over the title, pulled left to end 10 pixels before the window's right edge.
  const TRect box = grid().ExtraTitle()->Bounds;
  EXPECT_EQ(box.Top, cellOf(cast(1, 18))->Bounds.Top + 2);
  EXPECT_LT(box.Left, cellOf(cast(1, 18))->Bounds.Left + grid().TimeTextLeft() + 1);
  EXPECT_EQ(box.Right - grid().HorzScrollBar().Position(), grid().width() - 10);
  // Moving within the cell changes nothing; onto a cell whose title fits, the box goes.
  host_->Move(p.X + 5, p.Y + 5);
  EXPECT_EQ(host_->mouseOverChanged, 1);
  const TPoint q = pointIn(cast(2, 18));
  host_->Move(q.X, q.Y);
  EXPECT_EQ(host_->mouseOverChanged, 2);
  EXPECT_EQ(grid().ExtraTitle(), nullptr);
  // With the box switched off the hover still follows the mouse, but the host hears nothing.
  grid().ShowExtraTitelLine = false;
  host_->Move(p.X, p.Y);
  EXPECT_EQ(grid().HoverDat(), cast(1, 18));
  EXPECT_EQ(host_->mouseOverChanged, 2);
}

TEST_F(GridInput, CtrlWithTheWheelZoomsTheFontsWithinMinusSevenAndTwentyOne) {
  for (int i = 0; i < 30; ++i) host_->Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(grid().FontSizeCorrection(), 21);
  EXPECT_EQ(grid().FontTitel().Size(), 31);
  EXPECT_FALSE(grid().LayoutValid());
  grid().MeasureCanvas().Font = grid().FontTime();
  EXPECT_EQ(grid().TimeColumnWidth(), grid().MeasureCanvas().TextWidth("22.22") + 4);
  EXPECT_EQ(grid().TimeTextLeft(), grid().TimeColumnWidth() + 6);
  for (int i = 0; i < 30; ++i) host_->Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(grid().FontSizeCorrection(), -7);
  // Without Ctrl the wheel scrolls, 144 pixels a notch, and the zoom stays.
  grid().StopSoftScroll();
  host_->Wheel(-120);
  EXPECT_EQ(grid().SoftTarget().Y, EveningTop + 144);
  EXPECT_EQ(grid().FontSizeCorrection(), -7);
}

TEST_F(GridInput, KeysMoveTheActiveCellAndNotPastTheTopRow) {
  click(cast(2, 18));
  host_->activeChanged = 0;
  host_->Key(Qt::Key_Up);
  EXPECT_EQ(grid().GetNavCellDat(), cast(2, 18));
  EXPECT_EQ(host_->activeChanged, 0);
  host_->Key(Qt::Key_Down);
  EXPECT_EQ(grid().GetNavCellDat(), cast(2, 19));
  host_->Key(Qt::Key_Right);
  EXPECT_EQ(grid().GetNavCellDat(), cast(3, 19));
  // The third column lies partly out of sight: it is scrolled in.
  EXPECT_EQ(grid().SoftTarget().X,
            std::min(cellOf(cast(3, 19))->Bounds.Right - grid().width() + 80,
                     grid().HorzScrollBar().Range() - grid().ClientWidth()));
  host_->Key(Qt::Key_End);
  EXPECT_EQ(grid().GetNavCellDat(), cast(3, 23));
  host_->Key(Qt::Key_Home);
  EXPECT_EQ(grid().GetNavCellDat(), cast(3, 18));
  EXPECT_EQ(host_->activeChanged, 4);
  EXPECT_EQ(host_->Status(), "Sendung 18");
  // Space marks the active cell; the window saw every key.
  host_->Key(Qt::Key_Space);
  EXPECT_TRUE(cast(3, 18)->Marked);
  EXPECT_EQ(host_->keysSeen, (std::vector<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_End, Qt::Key_Home,
                                               Qt::Key_Space}));
  TPoint point;
  grid().GetNavCellPoint(point);
  const TRect& r = cellOf(cast(3, 18))->Bounds;
  EXPECT_EQ(point, (TPoint{r.Left + 15 - grid().HorzScrollBar().Position(), r.Top + 10 - grid().VertScrollBar().Position()}));
}

// A layout picks the active cell in the window's middle column, a sixth of the window below
// the top of the view, or below the now position when it goes there; the first arrow key
// moves on from that cell.
TEST_F(GridInput, ALayoutPicksTheActiveCellInSightAndTheFirstKeyMovesOnFromIt) {
  const int nineOClock = EveningTop + 3 * 60 * SamplePixelsPerMinute;
  struct Case {
    int nowTop;  // 0: no broadcast starts within the next hour
    int activeHour, afterDownHour;
  };
  for (const Case& k : {Case{0, 18, 19}, Case{nineOClock, 21, 22}}) {
    SCOPED_TRACE(k.nowTop);
    grid().SetPageLayout([nowTop = k.nowTop](TTVBrowser& g) {
      SampleLayout(g);
      g.EdgeTops()[TTVBrowser::EdgeNow] = nowTop;
    });
    grid().SetConditions(grid().Conditions());
    grid().EnsureLayout();
    EXPECT_EQ(grid().GetNavCellDat(), cast(2, k.activeHour));
    EXPECT_EQ(grid().GetActiveDat(), cast(2, k.activeHour));
    host_->Key(Qt::Key_Down);
    EXPECT_EQ(grid().GetNavCellDat(), cast(2, k.afterDownHour));
    grid().StopSoftScroll();
    grid().VertScrollBar().SetPosition(EveningTop);
  }
  // Without cell selection a layout leaves no active cell.
  grid().SetConditions(bcAllowSigning);
  grid().EnsureLayout();
  EXPECT_EQ(grid().GetNavCellDat(), nullptr);
}

TEST_F(GridInput, WithoutCellSelectionKeysScrollAndNavigateNothing) {
  grid().SetConditions(bcAllowSigning);
  grid().EnsureLayout();
  grid().StopSoftScroll();
  host_->Key(Qt::Key_Up);
  EXPECT_EQ(grid().SoftTarget().Y, EveningTop - 40);
  host_->Key(Qt::Key_Right);
  EXPECT_EQ(grid().SoftTarget().X, 120);
  host_->Key(Qt::Key_Space);
  EXPECT_EQ(grid().GetNavCellDat(), nullptr);
  TPoint point;
  grid().GetNavCellPoint(point);
  EXPECT_EQ(point, (TPoint{4, 4}));
  // With Alt nothing moves.
  host_->Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(grid().SoftTarget().Y, EveningTop - 40);
}

TEST_F(GridInput, SetActiveChannelIdScrollsTheSummaryToTheColumnButMinusOneDoesNot) {
  grid().StopSoftScroll();
  grid().HorzScrollBar().SetPosition(60);
  grid().SetActiveChannelId(-1);
  EXPECT_EQ(grid().ActiveChannelId(), -1);
  EXPECT_FALSE(grid().SoftMotionRunning());
  EXPECT_EQ(grid().HorzScrollBar().Position(), 60);
  grid().SetActiveChannelId(2);
  EXPECT_EQ(grid().ActiveChannelId(), 2);
  EXPECT_EQ(grid().SoftTarget().X, grid().CellExtent() - grid().width() / 10);
  // A channel outside the group: to the beginning.
  grid().SetActiveChannelId(77);
  EXPECT_EQ(grid().SoftTarget().X, 0);
}

TEST_F(GridInput, JumpsAndTheSingleBroadcastPage) {
  grid().StopSoftScroll();
  grid().EdgeTops() = {500, 1200, 2400, 2000};
  grid().JumpToEdge(3);
  EXPECT_EQ(grid().SoftTarget().Y, 2400);
  grid().JumpToEdge(4);
  EXPECT_EQ(grid().SoftTarget().Y, 2000 - grid().height() / 3);
  grid().JumpToEdge(9);
  EXPECT_EQ(grid().SoftTarget().Y, 2000 - grid().height() / 3);

  grid().ShowChannelOfDat(cast(3, 20));
  EXPECT_EQ(grid().PageStyle(), TPageStyle::psSingle);
  EXPECT_EQ(grid().FocusDat(), cast(3, 20));
  EXPECT_EQ(grid().ActiveChannelId(), 3);
  grid().EnsureLayout();
  grid().ShowChannelOfDat(cast(3, 20));
  EXPECT_TRUE(grid().LayoutValid());
  grid().ShowChannelOfDat(nullptr);
  EXPECT_EQ(grid().FocusDat(), cast(3, 20));
}

TEST_F(GridInput, BulkMarkingPicksTheShownBroadcasts) {
  struct Case {
    const char* name;
    std::function<void(TTVBrowser&)> sign;
    int marked;
  };
  cast(1, 20)->Byte9 = 2;
  cast(2, 21)->Byte9 = 8 | 1;
  const Case cases[] = {
      {"all", [](TTVBrowser& g) { g.SignAll(); }, 18},
      {"channel", [](TTVBrowser& g) { g.SignChannel(2, TVD::MarkSet); }, 6},
      {"evening", [](TTVBrowser& g) { g.SignByDayPart(dpEvening, TVD::MarkSet); }, 12},
      {"day", [](TTVBrowser& g) { g.SignByDayPart(dpDay, TVD::MarkSet); }, 6},
      {"attributes", [](TTVBrowser& g) { g.SignByAttributes(2 | 8, TVD::MarkSet); }, 2},
      {"attribute not set", [](TTVBrowser& g) { g.SignByAttributes(32, TVD::MarkSet); }, 0},
      {"genre", [](TTVBrowser& g) { g.SignByGenre(TVD::MarkSet); }, 18},
      {"reminded", [](TTVBrowser& g) { g.SignByRemarks(false, true, false, TVD::MarkSet); }, 1},
      {"recorded or favourite", [](TTVBrowser& g) { g.SignByRemarks(true, false, true, TVD::MarkSet); }, 2},
  };
  for (const Case& c : cases) {
    grid().EnsureLayout();
    cellOf(cast(1, 19))->HasReminder = true;
    cellOf(cast(2, 19))->IsFavorite = true;
    cellOf(cast(3, 19))->RecordState = rsPlanned;
    host_->selectChanged = 0;
    c.sign(grid());
    EXPECT_EQ(grid().GetSignedCount(), c.marked) << c.name;
    EXPECT_EQ(host_->selectChanged, 1) << c.name;
    grid().UnsignAll();
    EXPECT_EQ(grid().GetSignedCount(), 0) << c.name;
  }
  // The hovered broadcast alone.
  const TPoint p = pointIn(cast(3, 22));
  host_->Move(p.X, p.Y);
  grid().SignEntry();
  EXPECT_TRUE(cast(3, 22)->Marked);
  grid().UnsignEntry();
  EXPECT_FALSE(cast(3, 22)->Marked);
  // Hidden broadcasts and a grid without signing are left alone.
  grid().SetDateRange(Day + 20 * Hour, Day + 1);
  grid().EnsureLayout();
  grid().SignAll();
  EXPECT_EQ(grid().GetSignedCount(), 12);
  grid().UnsignAll();
  grid().SetConditions(bcAllowCellSelect);
  grid().EnsureLayout();
  host_->selectChanged = 0;
  grid().SignAll();
  EXPECT_EQ(grid().GetSignedCount(), 0);
  EXPECT_EQ(host_->selectChanged, 0);
}

TEST_F(GridInput, TheHostWindowShowsMarksTheActiveCellAndTheHoverBox) {
  dataSet_.ParseColorSet(BuiltInColorSetLine);
  click(cast(2, 19));
  click(cast(1, 20));
  host_->Key(Qt::Key_Right);
  const TPoint p = pointIn(cast(1, 18));
  host_->Move(p.X, p.Y);
  ASSERT_TRUE(grid().ExtraTitle());
  const QImage picture = RenderWidget(*host_);
  SaveSnapshot(picture, "grid_host_navigation");

  const QPoint origin = grid().viewport()->mapTo(host_.get(), QPoint(0, 0));
  const auto sample = [&](const TTVDat* dat, int dx, int dy) {
    const TPoint q = pointIn(dat, dx, dy);
    return SamplePixel(picture, origin.x() + q.X, origin.y() + q.Y);
  };
  const TColorSet& set = Colors();
  // The grounds of a plain cell, of a marked one and of the active one differ.
  const TColor plain = sample(cast(1, 19), 150, 100), marked = sample(cast(2, 19), 150, 100),
               active = sample(cast(2, 20), 150, 100);
  EXPECT_NE(marked, plain);
  EXPECT_NE(active, plain);
  EXPECT_NE(active, marked);
  // The hover box lies over its cell's text, in the cell ground before the title.
  const TRect box = grid().ExtraTitle()->Bounds;
  const int h = grid().HorzScrollBar().Position(), v = grid().VertScrollBar().Position();
  EXPECT_EQ(SamplePixel(picture, origin.x() + box.Left - h + 2, origin.y() + (box.Top + box.Bottom) / 2 - v),
            set.GroundCell);
}

}  // namespace
}  // namespace qv::test
