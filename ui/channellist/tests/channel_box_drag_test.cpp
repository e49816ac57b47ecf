// Selecting rows by dragging a rectangle over them.
#include "ui/channellist/tests/channel_test_support.h"

namespace qv {
namespace {

// Drives a channel box with simulated left-button events and reads back which rows end up
// selected. SetUp fills the box with ten rows and makes the viewport five rows high; Drag sends a
// press, two moves and a release, then collects the selected rows. The selection stays in box_
// from one drag to the next, so later expectations in a test build on the drags before them.
class ChannelDragTest : public ChannelBoxTest {
protected:
  void SetUp() override {
    for (int id = 1; id <= 10; ++id) set_.Add(id, "K" + std::to_string(id));
    box_.SetStyleType(200);  // rows of 16
    box_.SetChannelList(set_.List(true), false);
    // The frame is added on both sides so that the viewport itself is 5 * 16 = 80 pixels high;
    // five of the ten rows start out of view.
    box_.resize(200, 5 * 16 + 2 * box_.frameWidth());
    box_.show();
  }
  // The rows a left-button drag from y0 to y1 (in the list's area) selects.
  std::vector<int> Drag(int y0, int y1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget& area = *box_.viewport();
    SendMouse(area, QEvent::MouseButtonPress, {60, y0}, modifiers);
    SendMouse(area, QEvent::MouseMove, {64, (y0 + y1) / 2}, modifiers, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, {70, y1}, modifiers, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, {70, y1}, modifiers);
    return Selected();
  }
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int i = 0; i < box_.RowCount(); ++i)
      if (box_.Row(i).Selected) rows.push_back(i);
    return rows;
  }
  TChannelBox box_;
};

TEST_F(ChannelDragTest, TheRowsTheRectangleTouchesAreSelected) {
  std::vector<TChannel*> current;
  box_.OnChannelChanged = [&](TChannel*, TChannel* now) { current.push_back(now); };
  // Row n covers y from 16n to 16n + 15, so 20 lies in row 1 and 60 in row 3.
  EXPECT_EQ(Drag(20, 60), (std::vector<int>{1, 2, 3}));
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back(), box_.Row(1).Channel) << "the first selected row is the current one";
  EXPECT_EQ(box_.FocusedRow(), 3);
  EXPECT_EQ(Drag(70, 36), (std::vector<int>{2, 3, 4})) << "upwards, without Ctrl the new rows only";
  box_.SetMultiSelect(true);
  // Both ends lie in row 0; rows 2 to 4 are still selected from the drag before.
  EXPECT_EQ(Drag(5, 10, Qt::ControlModifier), (std::vector<int>{0, 2, 3, 4})) << "Ctrl adds the rows";
  // A short move stays a click.
  EXPECT_EQ(Drag(40, 41), (std::vector<int>{2}));
}

TEST_F(ChannelDragTest, AFrameShowsTheRectangleWhileTheButtonIsHeld) {
  box_.ColInfoSelected = clRed;
  QWidget& area = *box_.viewport();
  SendMouse(area, QEvent::MouseButtonPress, {30, 20});
  SendMouse(area, QEvent::MouseMove, {150, 60}, {}, Qt::LeftButton);
  const QPoint origin = area.mapTo(&box_, QPoint(0, 0));
  const QImage held = RenderWidget(box_);
  SaveSnapshot(held, "channel_box_drag");
  // Height 40 is halfway between the corners at 20 and 60, so these samples can hit only the
  // vertical edges.
  EXPECT_EQ(SamplePixel(held, origin.x() + 30, origin.y() + 40), clRed);   // left edge
  EXPECT_EQ(SamplePixel(held, origin.x() + 150, origin.y() + 40), clRed);  // right edge
  EXPECT_EQ(SamplePixel(held, origin.x() + 90, origin.y() + 20), clRed);   // top edge
  EXPECT_NE(SamplePixel(held, origin.x() + 90, origin.y() + 40), clRed);
  SendMouse(area, QEvent::MouseButtonRelease, {150, 60});
  EXPECT_NE(SamplePixel(RenderWidget(box_), origin.x() + 30, origin.y() + 40), clRed);
}

TEST_F(ChannelDragTest, DraggingBelowTheListScrollsItAndSelectsOn) {
  QWidget& area = *box_.viewport();
  SendMouse(area, QEvent::MouseButtonPress, {60, 8});
  for (int i = 0; i < 6; ++i) SendMouse(area, QEvent::MouseMove, {60, area.height() + 20}, {}, Qt::LeftButton);
  SendMouse(area, QEvent::MouseButtonRelease, {60, area.height() + 20});
  // Ten rows are 160 pixels high and the viewport 80, so offset 80 is the end; five moves reach it
  // and the sixth must not pass it.
  EXPECT_EQ(box_.OffsetY(), 5 * 16) << "scrolled to the end, a row per move";
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ChannelDragTest, TheSingleSelectionListAllowsTheRectangleToo) {
  ASSERT_FALSE(box_.MultiSelect());
  EXPECT_EQ(Drag(4, 40).size(), 3u);
  box_.SetMultiSelect(true);
  EXPECT_EQ(Drag(4, 40).size(), 3u);
}

}  // namespace
}  // namespace qv
