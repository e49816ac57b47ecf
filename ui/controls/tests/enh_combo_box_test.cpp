/*
 * Exercises the combo box as a user and as a painter would meet it: typing, opening the list,
 * hovering, disabling, and the pixels of its frame, button, field and list rows. Drawing tests
 * share MakeSkinned, render the box to an image and compare samples with the colour mixes computed
 * from the same base colours. Input tests show and activate a real window first, since clicks and
 * keys go through the window's focus. Pixel positions are worked out from the box size and
 * ButtonWidth(), so a changed size in MakeSkinned shifts the expected places too.
 */
#include "ui/controls/enh_combo_box.h"

#include "foundation/graphics/color_math.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>

namespace qv {
namespace {

class EnhComboBoxTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();

  // A main-window box: owner-drawn items, skin colours, a dark button.
  void MakeSkinned(TEnhComboBox& box) {
    box.SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    box.SetItemHeight(18);
    box.SetColorBorderOuter(0xF0F0F0);
    box.SetColorBorderInner(clWhite);
    box.SetColorButton(0x404040);
    box.SetColor(0xE8D8C8);
    TFont font;
    font.Color = clBlack;
    box.SetFont(font);
    box.addItems({"Alle Sender", "Favoriten", "Sport"});
    // The pixel sums in the drawing tests repeat this 160 and 22; change them together.
    box.resize(160, 22);
  }
};

TEST_F(EnhComboBoxTest, DefaultsAfterCreate) {
  TEnhComboBox box;
  EXPECT_TRUE(box.Flat());
  EXPECT_FALSE(box.Ctl3D());
  EXPECT_TRUE(box.DrawSpecialDesign());
  EXPECT_EQ(box.ColorBorderOuter(), clBtnFace);
  EXPECT_EQ(box.ColorBorderInner(), clWindow);
  EXPECT_EQ(box.ColorButton(), clBlack);
  // The button follows the style's scroll bar extent, so its width differs between styles and the
  // tests ask for it instead of using a fixed number.
  EXPECT_EQ(box.ButtonWidth(), box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1);
  // Flat and Ctl3D are opposite views of one setting: switching one off reads as the other on.
  box.SetFlat(false);
  EXPECT_TRUE(box.Ctl3D());
}

TEST_F(EnhComboBoxTest, OnlyTheStylesWithAnEditFieldAreEditable) {
  TEnhComboBox box;
  EXPECT_EQ(box.Style(), TComboBoxStyle::csDropDown);
  EXPECT_TRUE(box.isEditable()) << "the default style has an edit field";
  // One box runs through all styles in turn, so the step from csOwnerDrawVariable to csSimple also
  // checks that the edit field comes back after it was gone.
  for (const auto& [style, editable] : {std::pair{TComboBoxStyle::csDropDownList, false},
                                        {TComboBoxStyle::csOwnerDrawFixed, false},
                                        {TComboBoxStyle::csOwnerDrawVariable, false},
                                        {TComboBoxStyle::csSimple, true},
                                        {TComboBoxStyle::csDropDown, true}}) {
    box.SetStyle(style);
    EXPECT_EQ(box.isEditable(), editable) << static_cast<int>(style);
  }
}

// What the user types is what the field holds: it neither completes itself to an entry that
// begins so nor adds the text on Enter, also after a style without a field.
TEST_F(EnhComboBoxTest, TypedTextStaysAsTyped) {
  // Qt drops the line edit when a combo box stops being editable and gives a new one its own
  // completer. The second round goes through such a style, so the completer has to be dealt with
  // again on the way back to csDropDown.
  for (const TComboBoxStyle before : {TComboBoxStyle::csDropDown, TComboBoxStyle::csOwnerDrawFixed}) {
    SCOPED_TRACE(static_cast<int>(before));
    TEnhComboBox box;
    box.SetStyle(before);
    box.SetStyle(TComboBoxStyle::csDropDown);
    box.addItem(QString::fromUtf8("Köln NICHT Hamburg"));
    // The first item added to an empty QComboBox becomes the current one. Without this reset the
    // field would already hold the entry before the typing starts.
    box.setCurrentIndex(-1);
    box.resize(200, 22);
    ASSERT_TRUE(ShowActive(box));
    UserClick(box, {20, 11});
    ASSERT_TRUE(UserTypes(QString::fromUtf8("Köln")));
    EXPECT_EQ(box.currentText(), QString::fromUtf8("Köln"));
    ASSERT_TRUE(UserKey(Qt::Key_Return));
    EXPECT_EQ(box.currentText(), QString::fromUtf8("Köln"));
    // By default an editable QComboBox inserts the text as a new item on Return, which would make
    // the count 2.
    EXPECT_EQ(box.count(), 1);
  }
}

// The list opens below the box with its line count, the welcome's countries, the channel
// set-up's groups and the reminder times alike; fewer items give a shorter list.
TEST_F(EnhComboBoxTest, TheListOpensWithItsLineCount) {
  struct TCase {
    TComboBoxStyle style;
    int count, items, lines;
  };
  // The visible lines are the smaller of line count and items: 20 lines with 60 items show 20, 15
  // lines with 5 items show 5.
  for (const TCase& c : {TCase{TComboBoxStyle::csDropDownList, 15, 60, 15}, TCase{TComboBoxStyle::csDropDownList, 20, 60, 20},
                         TCase{TComboBoxStyle::csOwnerDrawFixed, 12, 30, 12}, TCase{TComboBoxStyle::csDropDownList, 15, 5, 5}}) {
    SCOPED_TRACE(testing::Message() << c.count << " lines, " << c.items << " items");
    QWidget window;
    window.resize(300, 200);
    TEnhComboBox box(&window);
    box.SetStyle(c.style);
    box.SetDropDownCount(c.count);
    EXPECT_EQ(box.DropDownCount(), c.count);
    for (int i = 0; i < c.items; ++i) box.addItem(QString("Eintrag %1").arg(i));
    box.setGeometry(20, 20, 200, 22);
    ASSERT_TRUE(ShowActive(window));
    UserClick(box, box.rect().center());
    QAbstractItemView* list = box.view();
    // The list may become visible a few events after the click, so wait for it before measuring.
    ASSERT_TRUE(ProcessEventsUntil([&] { return list->isVisible(); }));
    // Whole rows that fit the viewport; the integer division drops a remainder smaller than a row.
    EXPECT_EQ(list->viewport()->height() / list->sizeHintForRow(0), c.lines);
    EXPECT_GE(list->window()->geometry().top(), box.mapToGlobal(QPoint(0, box.height() - 1)).y()) << "below the box";
    EXPECT_TRUE(UserKey(Qt::Key_Escape));
    EXPECT_FALSE(list->isVisible());
  }
}

TEST_F(EnhComboBoxTest, SpecialDesignDrawsFrameButtonAndItem) {
  TEnhComboBox box;
  MakeSkinned(box);
  box.setCurrentIndex(1);
  const QImage image = RenderControl(box);
  SaveSnapshot(image, "combo_box_special");
  EXPECT_EQ(SamplePixel(image, 0, 10), 0xF0F0F0);
  EXPECT_EQ(SamplePixel(image, 1, 10), clWhite);
  // The button's top half in the light mix of the button colour.
  const int buttonLeft = 160 - 1 - box.ButtonWidth() - 1 + 1;
  // Three pixels in from the button's left edge and three down from the top keeps the sample off
  // the frame and in the upper half of the 22 rows.
  EXPECT_EQ(SamplePixel(image, buttonLeft + 3, 3), BlendColors(0x404040, clWhite, 20));
  // The field's top row starts the item gradient.
  EXPECT_EQ(SamplePixel(image, 40, 2), BlendColors(0xE8D8C8, clWhite, 12));
}

TEST_F(EnhComboBoxTest, ListItemsTakeTheItemLook) {
  TEnhComboBox box;
  MakeSkinned(box);
  // Rendering has to happen while the list is open and laid out. Nothing selects an item here:
  // adding items to the empty box made row 0 current, which is why that row gets the focus frame.
  box.showPopup();
  QWidget& list = *box.view();
  const QImage image = RenderWidget(list);
  SaveSnapshot(image, "combo_box_list");
  box.hidePopup();
  const QRect first = box.view()->visualRect(box.model()->index(0, 0));
  const QRect second = box.view()->visualRect(box.model()->index(1, 0));
  EXPECT_EQ(first.height(), 18);
  // The current item has the rounded focus frame, the others start their gradient.
  EXPECT_EQ(SamplePixel(image, first.left() + 40, first.top()), BlendColors(clBlack, clWhite, 35));
  EXPECT_EQ(SamplePixel(image, second.left() + 40, second.top()), BlendColors(0xE8D8C8, clWhite, 12));
}

TEST_F(EnhComboBoxTest, DisabledBoxMixesChevronAndText) {
  // Has to outlive both renders, so that the text ink falls on the same pixel in each.
  ScopedFixedFontMetrics fixed;
  TEnhComboBox box;
  MakeSkinned(box);
  box.setCurrentIndex(0);
  const QImage enabled = RenderControl(box);
  // Disabling turns ParentColor on, and enabling again brings back the value from before, which is
  // off here.
  box.setEnabled(false);
  EXPECT_TRUE(box.ParentColor());
  const QImage disabled = RenderControl(box);
  SaveSnapshot(disabled, "combo_box_disabled");
  const TColor arrow = BlendColors(0x404040, clBlack, 40);
  const int buttonLeft = 160 - 1 - box.ButtonWidth() - 1 + 1;
  // For a height of 22 this gives 10 - 3 + 1 = 8, so the sampled middle line of the chevron lies
  // at y 11.
  const int y0 = (22 - 1 - 1) / 2 - 3 + 1;
  // The middle line of the chevron starts at (left + 5 + 1, y0 + 2 + 1).
  EXPECT_EQ(SamplePixel(enabled, buttonLeft + 6, y0 + 3), arrow);
  EXPECT_EQ(SamplePixel(disabled, buttonLeft + 6, y0 + 3), BlendColors(arrow, 0x404040, 25));
  // Fixed metrics paint each character as a box: the text at x 8 shows its colour.
  const TColor back = box.EffectiveColor();
  // The colour in back was read while the box is disabled and ParentColor is on; keep that read
  // ahead of setEnabled(true).
  EXPECT_EQ(SamplePixel(enabled, 9, 11), clBlack);
  EXPECT_EQ(SamplePixel(disabled, 9, 11), BlendColors(clBlack, back, 65));
  box.setEnabled(true);
  EXPECT_FALSE(box.ParentColor());
}

TEST_F(EnhComboBoxTest, DropDownWidthIsNeverBelowTheControlWidth) {
  TEnhComboBox box;
  box.resize(120, 22);
  // A width of 80 is below the control's 120, so the getter reports 120; 300 is above it and
  // stays.
  box.SetDropDownWidth(80);
  EXPECT_EQ(box.DropDownWidth(), 120);
  box.SetDropDownWidth(300);
  EXPECT_EQ(box.DropDownWidth(), 300);
  box.SetHorizontalExtent(500);
  box.SetExtendedInterface(true);
  EXPECT_EQ(box.HorizontalExtent(), 500);
  EXPECT_TRUE(box.ExtendedInterface());
}

TEST_F(EnhComboBoxTest, FrameColoursSwitchParentColorOff) {
  TEnhComboBox box;
  // Starts from on, so that the border colour setter has something to switch off.
  box.SetParentColor(true);
  box.SetColorBorderOuter(clRed);
  EXPECT_FALSE(box.ParentColor());
  // And the disabled/enabled round trip now restores off, not the on of before.
  box.setEnabled(false);
  box.setEnabled(true);
  EXPECT_FALSE(box.ParentColor());
}

TEST_F(EnhComboBoxTest, DrawMainEventReplacesTheFlatFrame) {
  TEnhComboBox box;
  box.SetStyle(TComboBoxStyle::csDropDownList);
  // The special design is on by default and draws its own frame; it has to be off to get the flat
  // frame that the event replaces.
  box.SetDrawSpecialDesign(false);
  box.SetColorBorderOuter(clRed);
  box.resize(100, 22);
  int calls = 0;
  box.OnDrawMain = [&](QWidget* control, TCanvas& canvas, TRect& rect) {
    ++calls;
    EXPECT_EQ(control, &box);
    // Right and bottom are exclusive: the rectangle covers the whole 100 x 22 control.
    EXPECT_EQ(rect, (TRect{0, 0, 100, 22}));
    canvas.Pen = {clLime, 1, TPenStyle::psSolid};
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(rect);
  };
  QImage image = RenderControl(box);
  // One render asks for the main drawing once, so a handler may count or change state per paint.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(SamplePixel(image, 0, 10), clLime);
  EXPECT_NE(SamplePixel(image, 1, 10), clRed);

  box.OnDrawMain = nullptr;
  image = RenderControl(box);
  SaveSnapshot(image, "combo_box_flat");
  EXPECT_EQ(SamplePixel(image, 0, 10), clRed);
  // The flat frame is two pixels deep in the outer colour, while the special design takes
  // ColorBorderInner for its second pixel.
  EXPECT_EQ(SamplePixel(image, 1, 10), clRed);
}

TEST_F(EnhComboBoxTest, LongSelectedTextBecomesTheHint) {
  TEnhComboBox box;
  box.addItems({"kurz", "ein sehr langer Eintrag, der nicht in das Feld passt"});
  box.resize(100, 22);
  box.SetTooltip(true);
  box.setCurrentIndex(1);
  // The hint is worked out on entering, from the item selected at that moment; hence another
  // MouseEnter after each change of the index.
  box.MouseEnter();
  EXPECT_EQ(box.toolTip(), box.itemText(1));
  EXPECT_TRUE(box.Hot());
  box.setCurrentIndex(0);
  box.MouseEnter();
  // "kurz" fits the 100 pixels, and the hint of the long entry must not stay behind.
  EXPECT_TRUE(box.toolTip().isEmpty());
  box.MouseLeave();
  EXPECT_FALSE(box.Hot());
}

TEST_F(EnhComboBoxTest, ItemExtentIsEmptyForNoItem) {
  TEnhComboBox box;
  box.addItems({"Sport"});
  // Index -1 is Qt's "nothing selected", so callers can pass currentIndex() without checking it
  // first.
  EXPECT_EQ(box.GetItemExtent(-1), (TSize{0, 0}));
  const TSize extent = box.GetItemExtent(0);
  EXPECT_GT(extent.cx, 0);
  EXPECT_GT(extent.cy, 0);
}

TEST_F(EnhComboBoxTest, ClosingTheListFiresOnCloseUp) {
  TEnhComboBox box;
  box.addItems({"a", "b"});
  int closed = 0;
  // Counting instead of setting a flag makes a second notification for the same closing visible.
  box.OnCloseUp = [&] { ++closed; };
  box.showPopup();
  box.hidePopup();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(box.ButtonPressed());
}

}  // namespace
}  // namespace qv
