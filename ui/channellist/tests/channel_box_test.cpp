// The list's data: sorting, filtering, checking, moving and the partner link.
#include "ui/channellist/tests/channel_test_support.h"

#include "platform/gui/guarded_application.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "platform/gui/scroll_area_menu.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

using Ids = std::vector<std::int32_t>;

// Checks what a channel box does with its list, mostly by comparing the row ids after each
// operation with an expected sequence. The fixture supplies three channels owned by set_, and each
// test hands them to a box either by reference or as copies. From there the tests sort, filter,
// move, check and transfer, reading results from the rows, the box's list and the change
// callbacks. The later tests send real Qt events, whose positions depend on rows of 16 pixels.
class ChannelListTest : public ChannelBoxTest {
protected:
  void SetUp() override {
    // The three channels are chosen so that the order added (30, 10, 20), by id, by name (20, 10,
    // 30) and by Kanum (20, 30, 10) all differ; a wrong sort cannot pass by chance.
    set_.Add(30, "zdf").Kanum = 2;
    set_.Add(10, "Arte").Kanum = 7;
    set_.Add(20, "ard").Kanum = 1;
  }
  TChannelBox box_;
};

TEST_F(ChannelListTest, SortOrders) {
  struct Case {
    bool sortedList;
    TChannelSortBy sortBy;
    Ids expected;
  };
  const Case cases[] = {
      {true, TChannelSortBy::sorNone, {10, 20, 30}},          // a sorted list shows id order
      {false, TChannelSortBy::sorNone, {30, 10, 20}},         // else its own order
      {false, TChannelSortBy::sorNameShort, {20, 10, 30}},    // a to z fold onto A to Z
      {false, TChannelSortBy::sorKANUM, {20, 30, 10}},
      {false, TChannelSortBy::sorID, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    TChannelBox box;
    box.SetChannelList(set_.List(c.sortedList), false);
    box.SetChannelSortBy(c.sortBy);
    if (c.sortBy == TChannelSortBy::sorNone) box.RebuildTree();
    EXPECT_EQ(RowIds(box), c.expected) << static_cast<int>(c.sortBy);
  }
}

TEST_F(ChannelListTest, IndividualKeepsTheOrderOfASortedListFromThenOn) {
  box_.SetChannelList(set_.List(true), false);
  box_.SetChannelSortBy(TChannelSortBy::sorNameShort);
  ASSERT_EQ(RowIds(box_), (Ids{20, 10, 30}));
  box_.SetChannelSortBy(TChannelSortBy::sorIndividual);
  EXPECT_EQ(RowIds(box_), (Ids{10, 20, 30}));  // the box's own order: back to the sorted list's
  // Row 2 is id 30, which moves above 20. The rebuild then has to find the new order in the box's
  // list, not just in its rows.
  box_.ClickRow(2);
  box_.MoveSelected(-1);
  box_.RebuildTree();
  EXPECT_EQ(RowIds(box_), (Ids{10, 30, 20}));
}

TEST_F(ChannelListTest, TextsCompareFoldingOnlyAsciiLetters) {
  EXPECT_EQ(CompareChannelTexts("ard", "ARD"), 0);
  EXPECT_EQ(CompareChannelTexts("AR", "ARD"), -1);
  // The second bytes decide: 0xA4 for the small letter is greater than 0x84 for the capital.
  EXPECT_EQ(CompareChannelTexts("ä", "Ä"), 1);  // UTF-8 bytes by code
  TChannel a, b;
  a.TimeShift = -1;
  b.TimeShift = 2;
  EXPECT_EQ(CompareChannels(TChannelSortBy::sorTimeShift, a, b), -1);
}

TEST_F(ChannelListTest, Filter) {
  set_.Add(40, "Bayerisches Fernsehen").Charakter = 19;
  set_.Add(50, "Sat.1 Österreich").Country = 43;
  struct Case {
    std::string search;
    std::int32_t country;
    std::uint32_t mask;
    Ids expected;
  };
  // A set bit n in the mask hides kind n + 1: 0x7FFFF sets bits 0 to 18, so kind 19 goes, and 1u
  // << 18 alone hides it too. A mask of 0 hides nothing. The channels without a kind are shown
  // under each mask.
  const Case cases[] = {
      {"", 0, 0x7FFFF, {30, 10, 20, 50}},  // the default mask hides kind 19
      {"", 0, 0, {30, 10, 20, 40, 50}},
      {"ARTE", 0, 0x7FFFF, {10}},          // an upper-case word finds the lower-case name
      {"fernsehen", 0, 0x7FFFF, {30, 10, 20, 50}},  // the long names hold it
      {"österreich", 0, 0x7FFFF, {}},      // an umlaut matches only its own case
      {"Österreich", 0, 0x7FFFF, {50}},
      {"", 43, 0x7FFFF, {50}},
      {"", 0, 1u << 18, {30, 10, 20, 50}},
  };
  for (const Case& c : cases) {
    TChannelBox box;
    box.SetChannelList(set_.List(false), false);
    box.FilterMatrix = std::make_unique<TFilterMatrix>();
    box.FilterMatrix->SearchText = c.search;
    box.FilterMatrix->Country = c.country;
    box.FilterMatrix->CharacterMask = c.mask;
    // The criteria are complete before the filter is switched on, so this one call has to bring
    // the rows and both counts up to date.
    box.SetUseFilter(true);
    EXPECT_EQ(RowIds(box), c.expected) << c.search;
    EXPECT_EQ(box.FilterMatrix->MatchCount, static_cast<int>(c.expected.size()));
    EXPECT_EQ(box.ShownCount(), static_cast<int>(c.expected.size()));
  }
}

TEST_F(ChannelListTest, MoveSelected) {
  set_.Add(40, "kika");
  struct Case {
    std::vector<int> selected;
    int delta;
    Ids expected;
  };
  // The starting order is 30, 10, 20, 40. A selected row that is already at the edge stays while
  // others still move: with rows 0 and 3 going up, 30 keeps its place and 40 passes 20. A delta
  // far beyond the list, such as -10000, stops at the first row.
  const Case cases[] = {
      {{3}, 1, {30, 10, 20, 40}},          // the last row stays
      {{2, 3}, 1, {30, 10, 20, 40}},       // a block at the end keeps its order
      {{1, 2}, 1, {30, 40, 10, 20}},
      {{2}, -1, {30, 20, 10, 40}},
      {{0, 3}, -1, {30, 10, 40, 20}},
      {{3}, -10000, {40, 30, 10, 20}},
  };
  for (const Case& c : cases) {
    TChannelBox box;
    box.SetMultiSelect(true);
    box.SetChannelList(set_.List(false), false);
    // Ctrl adds each row to the selection; a plain click would leave just the last one selected.
    for (int row : c.selected) box.ClickRow(row, Qt::ControlModifier);
    int changes = 0;
    box.OnChannelListChanged = [&](QObject*) { ++changes; };
    box.MoveSelected(c.delta);
    EXPECT_EQ(RowIds(box), c.expected) << c.delta;
    EXPECT_EQ(box.ChannelSortBy(), TChannelSortBy::sorIndividual);
    // The box's list must have moved along with the rows, or the next rebuild would undo the move.
    Ids list;
    for (int i = 0; i < box.ChannelCount(); ++i) list.push_back(box.GetChannel(i)->ID);
    EXPECT_EQ(list, c.expected);
    // One call gives one notification, whether it moves a block or, as in the first two cases,
    // nothing at all.
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(ChannelListTest, MoveButtonsAndFilterBlock) {
  box_.SetChannelList(set_.List(false), false);
  EXPECT_FALSE(box_.CanMoveUp());
  box_.ClickRow(0);
  EXPECT_FALSE(box_.CanMoveUp());
  EXPECT_TRUE(box_.CanMoveDown());
  box_.FilterMatrix = std::make_unique<TFilterMatrix>();
  // A filter matrix being present is enough to block moving, even though SetUseFilter was not
  // called.
  box_.MoveSelected(1);
  EXPECT_EQ(RowIds(box_), (Ids{30, 10, 20}));
}

TEST_F(ChannelListTest, TransferToPartner) {
  TChannelBox chosen;
  TIntObjList start;
  // The partner's list must be unsorted, because a transfer inserts before the current channel and
  // a sorted list refuses that.
  start.SetSorted(false);
  // The temporary list dies after this line, but the channel belongs to set_ and stays valid.
  start.AddObject(30, set_.List(false).GetObject(0));
  chosen.SetChannelList(start, false);
  box_.SetChannelList(set_.List(false), false);
  box_.SetPartner(&chosen);
  EXPECT_EQ(chosen.PartnerOf(), &box_);
  int changes = 0;
  chosen.OnChannelListChanged = [&](QObject*) { ++changes; };

  box_.ClickRow(0);  // 30, which the partner has
  box_.TransferSelected();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(RowIds(chosen), (Ids{30}));

  // This makes 30 the current channel and with it the place to insert; it stays current after 10
  // and 20 go in above it.
  chosen.SelectFirst();
  box_.SetMultiSelect(true);
  box_.ClickRow(1);
  box_.ClickRow(2, Qt::ShiftModifier);
  box_.TransferSelected();  // before the partner's current channel
  EXPECT_EQ(RowIds(chosen), (Ids{10, 20, 30}));
  EXPECT_EQ(chosen.CurrentChannel()->ID, 30);
  EXPECT_EQ(changes, 1);

  chosen.ClickRow(1);
  chosen.DeleteSelected();
  EXPECT_EQ(RowIds(chosen), (Ids{10, 30}));
  EXPECT_EQ(chosen.CurrentChannel()->ID, 30);  // the row after the removed one
  chosen.DeleteChannel(30);
  EXPECT_EQ(RowIds(chosen), (Ids{10}));
  // One notification came from the transfer of two channels and one from each of the two
  // deletions; the refused duplicate added none.
  EXPECT_EQ(changes, 3);
  box_.SetPartner(nullptr);
  // The link is kept on both sides, so clearing the partner must clear its way back as well.
  EXPECT_EQ(chosen.PartnerOf(), nullptr);
}

TEST_F(ChannelListTest, OwnCopiesAreTheBoxsOwn) {
  box_.SetChannelList(set_.List(false), true);
  ASSERT_EQ(box_.ChannelCount(), 3);
  EXPECT_NE(box_.GetChannel(0), set_.List(false).GetObject(0));
  EXPECT_EQ(box_.GetChannel(0)->NameShort, "zdf");
  EXPECT_EQ(box_.GetChannel(3), nullptr);
  EXPECT_EQ(box_.GetChannel(-1), nullptr);
  TIntObjList copies;
  copies.SetSorted(false);
  box_.GetChannelList(copies, true);
  ASSERT_EQ(copies.GetCount(), 3);
  // Copies asked for with true belong to the caller. The list holds them as untyped pointers, so
  // each needs the cast for its destructor to run.
  for (int i = 0; i < copies.GetCount(); ++i) delete static_cast<TChannel*>(copies.GetObject(i));
}

TEST_F(ChannelListTest, DigitCountDoesNotDropBack) {
  TChannelSet many;
  for (int id = 1; id <= 10; ++id) many.Add(id, "K" + std::to_string(id));
  EXPECT_EQ(box_.DigitCount(), 1);
  box_.SetChannelList(many.List(true), false);
  EXPECT_EQ(box_.DigitCount(), 2);
  box_.SetChannelList(set_.List(true), false);
  // Ten channels widened the number to two digits; three channels would need one, yet the width
  // stays.
  EXPECT_EQ(box_.DigitCount(), 2);
}

TEST_F(ChannelListTest, Checking) {
  box_.SetCheckBoxes(true);
  box_.SetChannelList(set_.List(false), false);
  TIntObjList checked;
  // Channels to check are matched by id alone, so the object may be null; id 20 is row 2.
  checked.AddObject(20, nullptr);
  box_.SetCheckedChannels(checked);
  EXPECT_EQ(box_.CheckedCount(), 1);
  EXPECT_TRUE(box_.Row(2).Checked);
  box_.ToggleCheck(0);
  box_.ToggleCheck(2);
  TIntObjList result;
  box_.GetCheckedChannels(&result);
  EXPECT_EQ(result.GetCount(), 1);
  EXPECT_EQ(result.GetKey(0), 30);
  box_.FilterMatrix = std::make_unique<TFilterMatrix>();
  // This matches Arte and ard but not zdf, so two rows remain. A count of 3 below would mean that
  // 30, checked before the filter, was still reported.
  box_.FilterMatrix->SearchText = "ar";
  box_.SetUseFilter(true);
  box_.CheckAll();  // the shown channels only
  box_.GetCheckedChannels(&result);
  EXPECT_EQ(result.GetCount(), 2);
  box_.UncheckAll();
  EXPECT_EQ(box_.CheckedCount(), 0);
}

TEST_F(ChannelListTest, SelectionTellsTheHost) {
  box_.SetChannelList(set_.List(false), false);
  std::vector<std::pair<TChannel*, TChannel*>> changes;
  box_.OnChannelChanged = [&](TChannel* from, TChannel* to) { changes.emplace_back(from, to); };
  box_.ClickRow(0);
  box_.SelectChannel(box_.Row(2).Channel, true);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].first, box_.Row(0).Channel);
  EXPECT_EQ(box_.CurrentChannel(), box_.Row(2).Channel);
  EXPECT_EQ(box_.SelectedCount(), 1);
  // Selecting null clears both the selection and the current channel.
  box_.SelectChannel(nullptr, false);
  EXPECT_EQ(box_.SelectedCount(), 0);
  EXPECT_EQ(box_.CurrentChannel(), nullptr);
}

TEST_F(ChannelListTest, SelectingScrollsTheLeastAmount) {
  TChannelSet many;
  for (int id = 1; id <= 20; ++id) many.Add(id, "K");
  box_.resize(200, 100);
  box_.show();
  box_.SetStyleType(200);  // rows of 16
  box_.SetChannelList(many.List(true), false);
  box_.SelectChannel(box_.Row(9).Channel, true);
  // Row 9 ends at 160, so the list scrolls just until that edge meets the bottom of the viewport.
  // Going back, row 1 starts at 16 and is brought to the top, not further.
  EXPECT_EQ(box_.OffsetY(), 10 * 16 - box_.viewport()->height());
  box_.SelectChannel(box_.Row(1).Channel, true);
  EXPECT_EQ(box_.OffsetY(), 16);
}

// A wheel notch over the rows and a click on the scroll bar's arrow, as a user gives them.
TEST_F(ChannelListTest, TheWheelAndTheArrowScrollSixteenPixelsAStep) {
  TChannelSet many;
  for (int id = 1; id <= 40; ++id) many.Add(id, "K");
  box_.SetStyleType(200);  // rows of 16
  box_.SetChannelList(many.List(true), false);
  // Forty rows need 640 pixels, so a height of 200 forces a vertical scroll bar.
  box_.resize(130, 200);
  ASSERT_TRUE(ShowActive(box_));
  const QPoint overRows(40, 50);
  QWidget& underMouse = WidgetAt(box_, overRows);
  ASSERT_EQ(&underMouse, box_.viewport());
  // A negative vertical angle of one default step is one notch towards the user, which scrolls
  // down.
  QWheelEvent notch(QPointF(overRows), QPointF(box_.mapToGlobal(overRows)), QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&underMouse, &notch);
  EXPECT_EQ(box_.OffsetY(), QApplication::wheelScrollLines() * 16);

  // Back to the top, so that the offset after the arrow click is that click's step alone.
  box_.SetOffsetY(0);
  QScrollBar* bar = box_.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  // QScrollBar's own initStyleOption is protected, so the option is filled by hand; the style
  // needs the range and position to place the arrow.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = option.sliderValue = bar->value();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  const QRect arrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
  ASSERT_FALSE(arrow.isEmpty());
  const QPoint onArrow = bar->mapTo(&box_, arrow.center());
  ASSERT_EQ(&WidgetAt(box_, onArrow), bar);
  UserClick(box_, onArrow);
  EXPECT_EQ(box_.OffsetY(), 16);
}

// A right-click makes its row the current one before the menu opens, so a menu whose entry
// needs a current channel offers it for the row under the mouse; a right-click on a row of a
// multi-selection keeps the selection.
TEST_F(ChannelListTest, ARightClickMakesItsRowCurrentForTheMenu) {
  box_.SetStyleType(200);  // rows of 16
  box_.SetChannelList(set_.List(false), false);
  box_.resize(200, 100);
  ASSERT_TRUE(ShowActive(box_));
  QMenu menu;
  QAction* info = menu.addAction("Senderinformationen");
  Ids shownFor;
  QObject::connect(info, &QAction::triggered, [&] { shownFor.push_back(box_.CurrentChannel()->ID); });
  // The handler reads the current channel at the moment the menu is requested, so the entry is
  // enabled only if the right-click has already selected its row.
  WatchScrollAreaMenu(box_, nullptr, [&](QPoint at) {
    info->setEnabled(box_.CurrentChannel() != nullptr);
    menu.popup(at);
  });
  const auto rightClickRow = [&](int row) {
    UserRightClick(box_, box_.viewport()->mapTo(&box_, QPoint(50, box_.RowTop(row) + 8)));
    return OpenPopupMenu();
  };
  ASSERT_EQ(rightClickRow(2), &menu);
  EXPECT_EQ(MenuEntries(menu), std::vector<QString>{"Senderinformationen"});
  ASSERT_TRUE(ChooseMenuEntry(menu, "Senderinformationen"));
  EXPECT_EQ(shownFor, (Ids{20}));
  EXPECT_EQ(box_.SelectedCount(), 1);

  box_.SetMultiSelect(true);
  box_.ClickRow(1);
  box_.ClickRow(2, Qt::ControlModifier);
  ASSERT_EQ(rightClickRow(2), &menu);
  // Closing without a choice leaves shownFor at 20, so the next entry can come only from the click
  // on row 0.
  menu.close();
  EXPECT_EQ(box_.SelectedCount(), 2);
  // Row 0 is outside the selection of rows 1 and 2, so the click replaces both with this one row.
  ASSERT_EQ(rightClickRow(0), &menu);
  ASSERT_TRUE(ChooseMenuEntry(menu, "Senderinformationen"));
  EXPECT_EQ(shownFor, (Ids{20, 30}));
  EXPECT_EQ(box_.SelectedCount(), 1);
}

TEST_F(ChannelListTest, MouseHotChannelAndDoubleClickTransfer) {
  TChannelBox chosen;
  // This list is sorted, but an empty box has no current channel to insert before, so the transfer
  // below is accepted.
  chosen.SetChannelList(TIntObjList(), false);
  box_.SetStyleType(200);  // rows of 16
  box_.SetChannelList(set_.List(false), false);
  box_.SetPartner(&chosen);
  box_.resize(200, 100);
  box_.show();
  std::vector<TChannel*> hostSaw;
  box_.OnMouseMove = [&](QPoint) { hostSaw.push_back(box_.HotChannel()); };
  // Heights 20 and 40 lie in rows 1 and 2. The callback runs before the hot channel is updated,
  // hence null on the first move.
  SendMouse(*box_.viewport(), QEvent::MouseMove, {50, 20});
  SendMouse(*box_.viewport(), QEvent::MouseMove, {50, 40});
  EXPECT_EQ(hostSaw, (std::vector<TChannel*>{nullptr, box_.Row(1).Channel}));  // the host sees the one before
  EXPECT_EQ(box_.HotChannel(), box_.Row(2).Channel);
  EXPECT_EQ(box_.PreviousHotChannel(), box_.Row(1).Channel);

  SendMouse(*box_.viewport(), QEvent::MouseButtonPress, {50, 20});
  SendMouse(*box_.viewport(), QEvent::MouseButtonDblClick, {50, 20});
  EXPECT_EQ(RowIds(chosen), (Ids{10}));
  chosen.resize(200, 100);
  chosen.show();
  chosen.ClickRow(0);
  SendMouse(*chosen.viewport(), QEvent::MouseButtonDblClick, {50, 5});  // the partner's own removes
  EXPECT_EQ(chosen.RowCount(), 0);
}

// A partner that keeps its list sorted cannot take channels before its current one: the
// transfer is refused as a whole with a clear error, which a double click leaves to the
// application's guard, and both boxes go on as they were.
TEST_F(ChannelListTest, TransferToASortedPartnerIsRefusedWithAClearError) {
  std::vector<std::string> handled;
  const TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::string& message) { handled.push_back(message); });
  TChannelBox chosen;
  TIntObjList start;  // sorted
  start.AddObject(30, set_.List(false).GetObject(0));
  chosen.SetChannelList(start, false);
  // The refusal depends on the partner having a current channel, so 30 is selected first.
  chosen.SelectFirst();
  box_.SetChannelList(set_.List(false), false);
  box_.SetPartner(&chosen);
  int changes = 0;
  chosen.OnChannelListChanged = [&](QObject*) { ++changes; };
  box_.ClickRow(1);
  try {
    box_.TransferSelected();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), SortedPartnerText);
  }
  EXPECT_EQ(RowIds(chosen), (Ids{30}));
  EXPECT_EQ(changes, 0);

  box_.SetStyleType(200);  // rows of 16
  box_.resize(200, 100);
  box_.show();
  // The same transfer is now started by an event: the error must reach the application's handler,
  // once, instead of leaving sendEvent.
  SendMouse(*box_.viewport(), QEvent::MouseButtonPress, {50, 20});
  SendMouse(*box_.viewport(), QEvent::MouseButtonDblClick, {50, 20});
  EXPECT_EQ(handled, (std::vector<std::string>{SortedPartnerText}));
  EXPECT_EQ(RowIds(chosen), (Ids{30}));
  EXPECT_EQ(chosen.CurrentChannel()->ID, 30);
  // The handler refers to the local vector handled, so the former one must be back before the test
  // returns.
  SetApplicationExceptionHandler(previous);
}

TEST_F(ChannelListTest, CheckBoxClicksToggleOnlyInTheirRoom) {
  TIntObjList none;
  box_.SetStyleType(200);
  box_.SetCheckBoxes(true);
  box_.SetChannelList(set_.List(false), false);
  box_.SetCheckedChannels(none);
  box_.resize(200, 100);
  box_.show();
  // At x 20 the press falls on the check box and toggles row 0; at x 100 it falls on the row's
  // text area and only selects row 1.
  SendMouse(*box_.viewport(), QEvent::MouseButtonPress, {20, 5});
  SendMouse(*box_.viewport(), QEvent::MouseButtonPress, {100, 20});
  EXPECT_TRUE(box_.Row(0).Checked);
  EXPECT_FALSE(box_.Row(1).Checked);
  EXPECT_TRUE(box_.Row(1).Selected);
  TIntObjList checked;
  box_.GetCheckedChannels(&checked);
  EXPECT_EQ(checked.GetCount(), 1);
}

}  // namespace
}  // namespace qv
