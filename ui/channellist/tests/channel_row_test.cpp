// The rows' painting: where the variants put their elements, the texts, the menu and the editor.
#include "ui/channellist/tests/channel_test_support.h"

#include "ui/channellist/fit_text.h"
#include "ui/channellist/row_texts.h"

#include "foundation/support/tests/shipped_language.h"

#include <QComboBox>
#include <QMenu>

namespace qv {
namespace {

// Paints single rows into a bitmap and samples pixels to find where each style variant puts its
// logo, texts and number. PaintFirstRow sets the style, loads the list from set_ and paints row 0,
// so channels must be added before it is called; later paints in a test reuse that state. The
// fixed font metrics of the base fixture keep text positions the same on each machine. The
// remaining tests cover text fitting, the style menu and the editor on the focused row.
class ChannelRowTest : public ChannelBoxTest {
protected:
  // One row of the box in a variant, rowWidth wide.
  QImage PaintFirstRow(std::uint32_t style, int rowWidth = 400) {
    box_.SetStyleType(style);
    box_.SetChannelList(set_.List(false), false);
    TBitmap bitmap;
    box_.PaintRow(0, bitmap, rowWidth);
    // The bitmap is local, so the caller gets a deep copy of its pixels.
    return bitmap.Image().copy();
  }
  TChannelBox box_;
};

TEST_F(ChannelRowTest, NumberWithoutLogoStartsAfterTheLogoRoom) {
  set_.Add(1, "Das Erste");
  box_.OnGetChannelNumber = [](std::int32_t, std::string& text) { text = "7"; };
  box_.SetShowPositionMarkers(true);
  const QImage row = PaintFirstRow(200);
  EXPECT_EQ(row.height(), 16);
  EXPECT_EQ(SamplePixel(row, 33, 8), clBlack);
  // Ink at 33 and none at 32 pins the exact start of the number, not just its presence.
  EXPECT_NE(SamplePixel(row, 32, 8), clBlack);
}

// The texts of the small-logo variants start behind the logo column in every row.
TEST_F(ChannelRowTest, SmallLogoVariantsKeepTheTextsClearOfTheLogo) {
  set_.Add(1, "A").Logo2 = Picture(32, 20, clRed);
  set_.Add(2, "B");
  box_.OnGetChannelNumber = [](std::int32_t, std::string& text) { text = "7"; };
  box_.SetShowPositionMarkers(true);
  // Called for the style and list it sets; the image is dropped. The loop then paints row 0 with a
  // logo and row 1 without, and both must start their text at 51.
  PaintFirstRow(101);
  for (int row = 0; row < 2; ++row) {
    TBitmap bitmap;
    box_.PaintRow(row, bitmap, 400);
    EXPECT_EQ(SamplePixel(bitmap.Image(), 51, 8), clBlack) << row;  // 46 + 5
    EXPECT_NE(SamplePixel(bitmap.Image(), 50, 8), clBlack) << row;
  }
}

TEST_F(ChannelRowTest, Variant280WithAndWithoutNumbers) {
  set_.Add(1, "A");
  box_.OnGetChannelNumber = [](std::int32_t, std::string& text) { text = "9"; };
  const QImage plain = PaintFirstRow(280);
  EXPECT_EQ(plain.height(), 44);
  EXPECT_EQ(SamplePixel(plain, 59, 22), clBlack);  // one centred name (L 48 + 11)
  EXPECT_NE(SamplePixel(plain, 59, 6), clBlack);
  // With numbers on, the single name at half height, 22, gives way to two lines, so the sample at
  // 6 turns from empty to black.
  box_.SetShowPositionMarkers(true);
  TBitmap bitmap;
  box_.PaintRow(0, bitmap, 400);
  const QImage numbered = bitmap.Image();
  EXPECT_EQ(SamplePixel(numbered, 59, 6), clBlack);   // the name at the top
  EXPECT_EQ(SamplePixel(numbered, 59, 30), clBlack);  // the number under it
  EXPECT_NE(SamplePixel(numbered, 59, 42), clBlack);
}

// In the table-like variants a long text ends before the next column of its line.
TEST_F(ChannelRowTest, LongTextsOfVariants1000And2000StayInTheirCells) {
  TChannel& channel = set_.Add(1, "Ein sehr langer Sendername mit Zusatz");
  channel.NameLong = "Ein noch viel laengerer zweiter Name des Senders";
  channel.Provider = "Ein Anbieter mit einem langen Namen";
  channel.WebLink = "http://www.ein-sehr-langer-name.example.org/programm";
  struct Case {
    std::uint32_t style;
    int x, nextX;  // where the text starts, where the next column starts
    int y;
  };
  // Text, faded or not, is dark on the light rows.
  const auto ink = [](const QImage& row, int x, int y) { return (SamplePixel(row, x, y) & 0x808080) == 0; };
  for (const Case& c : {Case{1000, 50, 145, 11}, Case{1000, 145, 220, 11}, Case{2000, 120, 200, 13},
                        Case{2000, 200, 580, 13}, Case{2000, 650, 790, 18}}) {
    const QImage row = PaintFirstRow(c.style, 900);
    bool drawn = false;
    // Ten columns are searched because a single pixel may fall in a gap of a letter. The five
    // pixels before the next column must then be free of ink, leaving out the row's first and last
    // lines.
    for (int x = c.x; x < c.x + 10; ++x) drawn = drawn || ink(row, x, c.y);
    EXPECT_TRUE(drawn) << c.style << " at " << c.x;
    for (int x = c.nextX - 5; x < c.nextX; ++x)
      for (int y = 1; y < row.height() - 1; ++y)
        ASSERT_FALSE(ink(row, x, y)) << c.style << ": the text at " << c.x << " reaches " << x << "," << y;
  }
}

TEST_F(ChannelRowTest, CheckBoxesMoveTheLogoOfVariant1000) {
  set_.Add(1, "A").Logo3 = Picture(20, 20, clRed);
  box_.SetCheckBoxes(true);
  const QImage row = PaintFirstRow(1000);
  EXPECT_EQ(row.height(), 22);
  // Red at 56 and not at 55 marks the logo's left edge. Without check boxes the 20 pixel logo
  // already covers x 10.
  EXPECT_EQ(SamplePixel(row, 56, 11), clRed);
  EXPECT_NE(SamplePixel(row, 55, 11), clRed);
  box_.SetCheckBoxes(false);
  TBitmap bitmap;
  box_.PaintRow(0, bitmap, 400);
  EXPECT_EQ(SamplePixel(bitmap.Image(), 10, 11), clRed);
}

TEST_F(ChannelRowTest, VariantHeightsAndAnUnknownCode) {
  set_.Add(1, "A");
  const std::pair<std::uint32_t, int> cases[] = {{0, 38}, {102, 25}, {250, 32}, {300, 60}, {426, 46}, {620, 52}, {2000, 26}};
  for (const auto& [code, height] : cases) {
    box_.SetStyleType(code);
    EXPECT_EQ(box_.DefaultNodeHeight(), height) << code;
  }
  box_.SetStyleType(999);  // keeps the height and draws no element
  // 26 is the height of style 2000, the last case of the loop above.
  EXPECT_EQ(box_.DefaultNodeHeight(), 26);
}

TEST_F(ChannelRowTest, Texts) {
  EXPECT_EQ(TimeZoneText(-1), "GMT -1");
  EXPECT_EQ(TimeZoneText(0), "GMT 0");
  EXPECT_EQ(TimeZoneText(2), "GMT +2");
  QImage image(200, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Font.Height = -10;  // 5 pixels a character
  struct Case {
    std::string text;
    int room, maxWidth;
    std::string expected;
  };
  // The whole text is 40 pixels wide. The dots count towards the room, so 30 pixels hold three
  // letters and three dots. They do not count towards maxWidth, where 20 pixels keep four letters
  // and the dots follow. If even the dots do not fit, as with 10, they are still returned.
  const Case cases[] = {
      {"ABCDEFGH", 100, 600, "ABCDEFGH"},
      {"ABCDEFGH", 30, 600, "ABC..."},
      {"ABCDEFGH", 100, 20, "ABCD..."},
      {"ABCDEFGH", 10, 600, "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(canvas, c.text, c.room, c.maxWidth), c.expected);
}

TEST_F(ChannelRowTest, StyleMenu) {
  QMenu menu;
  box_.SetStyleType(250);
  box_.BuildStyleMenu(&menu, false);
  std::vector<QAction*> items;
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) items.push_back(action);
  ASSERT_EQ(items.size(), 24u);
  EXPECT_EQ(items[0]->text().toStdString(), "Variante 114380310 1");
  for (QAction* item : items) EXPECT_EQ(item->isChecked(), item->data().toUInt() == 250u);
  items[13]->trigger();
  EXPECT_EQ(box_.StyleType(), 290u);
  // The last entry is no style: it switches the position markers.
  items.back()->trigger();
  EXPECT_TRUE(box_.ShowPositionMarkers());
  // With true the call empties the menu instead of filling it.
  box_.BuildStyleMenu(&menu, true);
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(ChannelRowTest, StyleMenuTakesTheShippedTexts) {
  TLangEntry german;
  LoadShippedGerman(german);
  box_.OnLanguageLookup = [&](std::int32_t id) { return german.FindText(id); };
  QMenu menu;
  box_.BuildStyleMenu(&menu, false);
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    // A style caption is a looked-up text, a space and a number, so a missing text would show as a
    // leading space.
    EXPECT_FALSE(action->text().startsWith(' ')) << action->data().toUInt();  // every caption has its text
  }
  EXPECT_EQ(menu.actions().front()->text().toStdString(), "Sehr klein 1");
  EXPECT_EQ(menu.actions().back()->text().toStdString(), "Programmpl\xC3\xA4tze anzeigen");
}

TEST_F(ChannelRowTest, EditorSitsOnTheFocusedRowAndKeepsEachChannelsText) {
  set_.Add(1, "A");
  set_.Add(2, "B");
  QWidget form;
  form.resize(700, 300);
  box_.setParent(&form);
  box_.setGeometry(0, 10, 700, 290);
  auto* combo = new QComboBox(&form);
  combo->setEditable(true);
  combo->addItem("Kanal 5", 5);
  combo->resize(100, 24);
  box_.SetEditor(combo);
  box_.OnGetChannelNumber = [](std::int32_t, std::string&) {};
  box_.SetChannelList(set_.List(false), false);
  form.show();
  EXPECT_EQ(box_.StyleType(), 800u);
  EXPECT_EQ(box_.DefaultNodeHeight(), 28);
  RenderWidget(form);
  // With no number to show, the N part is 0 and the sum is 451.
  EXPECT_EQ(box_.EditorLeft, 6 + 26 + 0 + 419);  // P + L + N + 419
  box_.ClickRow(1);
  // The combo box is a child of the form, not of the list, so the list's own top, 10, is part of
  // its position.
  EXPECT_EQ(combo->y(), box_.RowTop(1) + 2 + 10);
  EXPECT_EQ(combo->x(), box_.EditorLeft - 1);
  EXPECT_EQ(combo->width(), box_.viewport()->width() - box_.EditorLeft);
  EXPECT_TRUE(combo->isVisible());
  combo->setCurrentIndex(0);
  // Leaving row 1 stores the editor's text and item data in that row's channel. Row 0 has nothing
  // stored, so the editor is cleared; returning to row 1 brings its text back.
  box_.ClickRow(0);
  EXPECT_EQ(box_.Row(1).Channel->EditText, "Kanal 5");
  EXPECT_EQ(box_.Row(1).Channel->EditTag, 5);
  EXPECT_EQ(combo->currentIndex(), -1);
  box_.ClickRow(1);
  EXPECT_EQ(combo->currentText().toStdString(), "Kanal 5");
  // The form deletes its children when it goes out of scope; box_ is a fixture member and must be
  // detached first, or it would be destroyed twice.
  box_.setParent(nullptr);
}

}  // namespace
}  // namespace qv
