/*
 * Sends key and mouse events straight to a menu's client and compares the current item, the
 * reported changes, the tiles and the painted pixels with worked values. Scrolling is judged by
 * its target, without waiting for the motion to arrive.
 */
#include "grid/scrolling/scroll_menu.h"

#include "platform/gui/canvas.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/text_measure.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace qv {
namespace {

// A vertical menu 100 high without border, ten items of 20; the view positions it reports.
class ScrollMenuTest : public ::testing::Test {
protected:
  ScrollMenuTest() {
    menu_.SetBorderStyle(TBorderStyle::bsNone);
    menu_.resize(120, 100);
    for (int i = 0; i < 10; ++i) menu_.AddItem("Seite " + std::to_string(i));
    menu_.OnViewPosChanged = [this](QWidget*, int now, int old) { changes_.push_back({now, old}); };
  }
  // SetViewPos can leave a motion under way when a test ends.
  ~ScrollMenuTest() override { menu_.StopSoftScroll(); }

  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(menu_.Client(), &event);
  }
  void Click(QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(menu_.Client(), &event);
  }

  // Members are built in this order, and Qt needs the application to exist before the menu, which
  // is a widget.
  QApplication& app_ = TestApplication();
  ScopedFixedFontMetrics metrics_;
  TScrollMenu menu_;
  std::vector<std::pair<int, int>> changes_;
};

TEST_F(ScrollMenuTest, LayoutGivesEveryItemItsTile) {
  ASSERT_EQ(menu_.Tiles().size(), 10u);
  // Item 3 begins at 3 * 20 = 60; the width loses the vertical bar and 2 more pixels.
  EXPECT_EQ(menu_.Tiles()[3].Rect, (TRect{0, 60, 120 - menu_.VertScrollBar().RealButtonSize() - 2, 80}));
  EXPECT_EQ(menu_.VertScrollBar().Range(), 200);
  menu_.SetViewPos(2);
  changes_.clear();
  menu_.AddItem("Neu");
  EXPECT_EQ(menu_.ViewPos(), -1);  // a new layout makes no item current, silently
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(menu_.Tiles()[2].State, 0u);
}

TEST_F(ScrollMenuTest, KeysMoveTheCurrentItem) {
  Key(Qt::Key_Up);
  Key(Qt::Key_Home);
  EXPECT_EQ(menu_.ViewPos(), -1);
  Key(Qt::Key_Down);
  EXPECT_EQ(menu_.ViewPos(), 0);
  EXPECT_EQ(menu_.Tiles()[0].State, odFocused);
  Key(Qt::Key_End);
  EXPECT_EQ(menu_.ViewPos(), 9);
  // Already at the last item, so neither key adds an entry to changes_.
  Key(Qt::Key_Down);
  Key(Qt::Key_End);
  Key(Qt::Key_Right);  // the other axis moves nothing
  EXPECT_EQ(menu_.ViewPos(), 9);
  Key(Qt::Key_Up);
  EXPECT_EQ(menu_.ViewPos(), 8);
  EXPECT_EQ(menu_.Tiles()[9].State, 0u);
  EXPECT_EQ(changes_, (std::vector<std::pair<int, int>>{{0, -1}, {9, 0}, {8, 9}}));

  std::vector<int> asked;
  menu_.OnReqViewPosChange = [&](QWidget*, int index, bool& allow) {
    asked.push_back(index);
    allow = false;
  };
  Key(Qt::Key_Up);
  Key(Qt::Key_Left);  // asks with the current item
  EXPECT_EQ(menu_.ViewPos(), 8);
  EXPECT_EQ(asked, (std::vector<int>{7, 8}));

  int deleted = -2;
  menu_.OnRequestDelete = [&](QWidget*, int index) { deleted = index; };
  Key(Qt::Key_Delete);
  EXPECT_EQ(deleted, 8);
}

TEST_F(ScrollMenuTest, ClicksAskForEveryItem) {
  int asked = 0;
  menu_.OnReqViewPosChange = [&](QWidget*, int index, bool& allow) {
    ++asked;
    allow = index != 1;
  };
  Click({10, 25});  // item 1, refused
  EXPECT_EQ(menu_.ViewPos(), -1);
  // One press asks about all ten items, not just the one that was hit.
  EXPECT_EQ(asked, 10);
  Click({10, 45});
  EXPECT_EQ(menu_.ViewPos(), 2);
}

TEST_F(ScrollMenuTest, CurrentItemNearAnEdgeEndsOneItemAway) {
  menu_.SetViewPos(4);  // its bottom at 100 lies beyond 95
  // A position of 20 puts the item at 60 to 80, one item size above the lower edge at 100.
  EXPECT_EQ(menu_.SoftTarget().Y, 20);
  menu_.SetViewPos(2);  // well inside
  // No step has run, so the position is still 0 and item 2 stands at 40 to 60; the target falls
  // from 20 back to 0.
  EXPECT_EQ(menu_.SoftTarget().Y, 0);
  menu_.VertScrollBar().SetPosition(60);
  menu_.SetViewPos(3);  // its top at 0 lies above 5
  EXPECT_EQ(menu_.SoftTarget().Y, 40);
  changes_.clear();
  menu_.VertScrollBar().SetPosition(0);
  menu_.SetViewPos(3);  // the same item again: no change reported, but into view again
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(menu_.SoftTarget().Y, 0);

  TScrollMenu across;
  // Has to come before the items, since a style takes effect only at the next layout, which
  // SetItems makes.
  across.SetStyle(TSMStyle::smsHorizontal);
  across.SetBorderStyle(TBorderStyle::bsNone);
  across.resize(100, 30);
  across.SetItems({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}});
  across.SetViewPos(4);  // right edge 100 beyond 95: a third of the free width (80 div 3) stays
  // Item 4 spans 80 to 100, so at position 26 it ends at 74 and 26 pixels stay free to its right.
  EXPECT_EQ(across.SoftTarget().X, 26);
  across.StopSoftScroll();
}

TEST_F(ScrollMenuTest, PaintsItemsOnTheBackground) {
  menu_.SetColorBackground(clNavy);
  menu_.SetColorSelection(clYellow);
  TFont font;
  font.Color = clWhite;
  menu_.Font = font;
  menu_.show();
  menu_.setFocus();
  menu_.SetViewPos(1);
  // Finishes a pending motion at once, so the picture shows the final position.
  menu_.SetUseSoftMotion(false);
  const QImage image = RenderWidget(menu_);
  SaveSnapshot(image, "scroll_menu");
  EXPECT_EQ(SamplePixel(image, 2, 2), clNavy);
  // "Seite 1" (7 characters of 6) centred in the second item's tile.
  const int textLeft = (menu_.Tiles()[1].Rect.Right - 42) / 2;
  // Item 1 is current, yet its text has the font's white and not the selection's yellow.
  EXPECT_EQ(SamplePixel(image, textLeft + 1, 25), clWhite);

  std::vector<int> drawn;
  menu_.OnDrawItem = [&](QWidget*, TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState) {
    drawn.push_back(index);
    canvas.Brush.Color = clRed;
    canvas.FillRect(rect);
  };
  const QImage owned = RenderWidget(menu_);
  EXPECT_EQ(SamplePixel(owned, 2, 2), clRed);
  // Five tiles of 20 fill the height of 100; item 5 begins at 100, just outside.
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4}));  // only the tiles in view
}

}  // namespace
}  // namespace qv
