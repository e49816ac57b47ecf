/*
 * Tests the teletext decoder on pages built in memory, without a driver or COM. The tests write
 * raw bytes into a page and look at it in two ways: PageText gives the readable text with national
 * characters, and DecodePage gives the cells with raw codes and attributes. Control codes take up
 * a column of their own, so many expectations depend on counting them. Separate tables check the
 * choice of language, the national characters and the page number check.
 */
#include "tvcard/scriptif/teletext.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string_view>

namespace qv {
namespace {

// A page 100 of blank rows, with the row text placed from a column on.
class TeleTextTest : public ::testing::Test {
protected:
  // The page number must have decimal digits, as any other makes the decoder hand out raw bytes.
  TeleTextTest() {
    page_.Page = 0x100;
    std::memset(page_.Rows, ' ', sizeof page_.Rows);
  }
  // The bytes must fit into the page from this place on; text longer than the row runs on into the
  // next.
  void Put(int row, int column, std::string_view bytes) {
    std::memcpy(page_.Rows + row * TeleTextColumns + column, bytes.data(), bytes.size());
  }
  // Each row of the text is 40 characters and a line break, so row 3 starts at 3 * 41 = 123.
  std::string Line(int row) const {
    return PageText(page_).substr(row * (TeleTextColumns + 1), TeleTextColumns);
  }
  // Decodes the whole page anew on each call, so changes made by Put show up. The reference points
  // into cells_ and reads whatever was decoded last.
  const TeleTextCell& Cell(int row, int column) {
    DecodePage(page_, cells_);
    return cells_[row * TeleTextColumns + column];
  }

  TeleTextRawPage page_;
  TTeleTextCells cells_;
};

TEST_F(TeleTextTest, GermanBracketIsAUmlautInTheTextOnly) {
  page_.NationalOption = 1;
  Put(3, 0, "[x]");
  EXPECT_EQ(Line(3).substr(0, 3), "\xC4x\xDC");
  EXPECT_EQ(Cell(3, 0).CharCode, 0x5B);
  EXPECT_FALSE(Cell(3, 0).Mosaic);
}

TEST_F(TeleTextTest, MosaicLettersShowAsTextButStayMosaicCells) {
  // The code 0x11 starts red mosaics. The capital A is still readable as text, while # is a block
  // pattern and becomes a blank.
  Put(1, 0, "\x11" "A#");
  EXPECT_EQ(Line(1).substr(0, 3), " A ");
  const TeleTextCell& cell = Cell(1, 1);
  EXPECT_EQ(cell.CharCode, 'A');
  EXPECT_TRUE(cell.Mosaic);
  EXPECT_EQ(cell.TextColor, 0xFF0000);
  EXPECT_EQ(Cell(1, 0).TextColor, 0xFFFFFF) << "a colour is set after";
}

TEST_F(TeleTextTest, HeaderColumnsStayBlankAndWhite) {
  Put(0, 0, "\x01\x1D" "P100 ab");
  // Overwrites the last byte of the line above. Column 8 now holds the green code, the first one
  // that counts, and the text starts in column 9. The red background codes in columns 0 and 1 must
  // have no effect.
  Put(0, 8, "\x02" "Zeit");
  EXPECT_EQ(Line(0).substr(0, 13), "         Zeit");
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(Cell(0, column).CharCode, ' ');
    EXPECT_EQ(Cell(0, column).TextColor, 0xFFFFFF);
    EXPECT_EQ(Cell(0, column).BackgroundColor, 0);
  }
  EXPECT_EQ(Cell(0, 9).TextColor, 0x00FF00);
}

TEST_F(TeleTextTest, SuppressedHeaderIsAllInvisible) {
  page_.Control = 0x40;
  Put(0, 8, "Kopfzeile");
  Put(1, 0, "Text");
  EXPECT_EQ(Line(0), std::string(40, ' '));
  EXPECT_EQ(Line(1).substr(0, 4), "Text");
}

TEST_F(TeleTextTest, BoxedPageShowsOnlyWhatIsBoxed) {
  page_.Control = 0x10;
  Put(0, 8, "Kopf");
  // "vor" fills columns 0 to 2 and the doubled start code 3 and 4. The boxed word takes 5 to 14
  // and the end codes 15 and 16, so text is visible in those ten columns only.
  Put(5, 0, "vor\x0B\x0B" "Eilmeldung\x0A\x0A" "nach");
  EXPECT_EQ(Line(0), std::string(40, ' '));
  EXPECT_EQ(Line(5).substr(0, 20), "     Eilmeldung     ");
  EXPECT_EQ(Line(6), std::string(40, ' '));
}

TEST_F(TeleTextTest, BoxCodesDoNothingOnAnOpenPage) {
  // The same box codes with no control bits set: the letters all show and each code is just a
  // blank.
  Put(5, 0, "a\x0A" "b\x0B" "c");
  EXPECT_EQ(Line(5).substr(0, 5), "a b c");
}

TEST_F(TeleTextTest, SetAtAndSetAfterAttributes) {
  // Columns 0 to 11, one for each byte: the codes stand at 0, 1, 3, 5, 7, 9 and 11, the letters
  // between them. A "set at" code changes its own cell, a "set after" code the next one.
  Put(2, 0, "\x04\x1D" "x\x1C" "y\x0D" "z\x18" "w\x08" "f\x09");
  EXPECT_EQ(Cell(2, 1).BackgroundColor, 0x0000FF) << "new background is set at";
  EXPECT_EQ(Cell(2, 3).BackgroundColor, 0);
  EXPECT_FALSE(Cell(2, 5).DoubleHeight) << "double height is set after";
  EXPECT_TRUE(Cell(2, 6).DoubleHeight);
  EXPECT_TRUE(Cell(2, 7).Conceal) << "conceal is set at";
  EXPECT_FALSE(Cell(2, 9).Flash);
  EXPECT_TRUE(Cell(2, 10).Flash);
  EXPECT_FALSE(Cell(2, 11).Flash) << "steady is set at";
  EXPECT_EQ(Cell(3, 0).TextColor, 0xFFFFFF) << "each row starts afresh";
}

TEST_F(TeleTextTest, HeldMosaicFillsTheAttributeCells) {
  // The mosaic # in column 2 is the character held. Columns 3 to 5 repeat it, the last because
  // release works from the next cell, so column 6 is blank again.
  Put(4, 0, "\x12\x1E" "#\x1A\x13\x1F\x14" "q");
  EXPECT_EQ(Cell(4, 1).CharCode, ' ') << "nothing is held yet";
  EXPECT_EQ(Cell(4, 3).CharCode, '#');
  EXPECT_TRUE(Cell(4, 3).Contiguous) << "the held character keeps its own form";
  EXPECT_EQ(Cell(4, 4).CharCode, '#');
  EXPECT_EQ(Cell(4, 5).CharCode, '#') << "release is set after";
  EXPECT_EQ(Cell(4, 6).CharCode, ' ');
}

TEST_F(TeleTextTest, PageNumberThatIsNotBcdGivesRawBytes) {
  page_.Page = 0x1A0;
  Put(0, 0, "\x01" "abc");
  const TeleTextCell& cell = Cell(0, 0);
  EXPECT_EQ(cell.CharCode, 0x01);
  // Raw cells carry no attributes: the colour is 0 and not the white of a decoded page.
  EXPECT_EQ(cell.TextColor, 0);
  EXPECT_EQ(Cell(0, 1).CharCode, 'a');
}

TEST(TeleTextLanguageTest, GroupAndOptionTable) {
  struct TCase {
    std::uint16_t group, option;
    TeleTextLanguage language;
  };
  // The same option means different languages in different groups: 6 is Czech and Slovak in group
  // 0 but Turkish in group 2. Group 4 and option 8 lie outside the table.
  for (const TCase& c : {TCase{0, 0, tlEnglish}, TCase{0, 1, tlGerman}, TCase{0, 6, tlCzechSlovak},
                         TCase{1, 0, tlPolish}, TCase{1, 5, tlReserved}, TCase{2, 6, tlTurkish},
                         TCase{3, 5, tlSerbianCroatianSlovenian}, TCase{3, 7, tlRumanian},
                         TCase{3, 0, tlReserved}, TCase{4, 1, tlReserved}, TCase{0, 8, tlReserved}}) {
    EXPECT_EQ(PageLanguage(c.group, c.option), c.language) << c.group << "/" << c.option;
  }
}

TEST(TeleTextLanguageTest, NationalCharactersOfEachLanguage) {
  struct TCase {
    std::uint16_t group, option;
    std::string_view text;
  };
  TeleTextRawPage page;
  page.Page = 0x100;
  std::memset(page.Rows, ' ', sizeof page.Rows);
  // The 13 codes that vary by language, then an a that must stay the same. They fill the start of
  // row 1, which begins at 41 in the text because of the line break.
  std::memcpy(page.Rows + 40, "#$@[\\]^_`{|}~a", 14);
  for (const TCase& c : {TCase{0, 0, "\xA3$@\xA2\xBD\xA5\xA8#_\xBC\xAC\xBE\xF7" "a"},
                         TCase{0, 1, "#$\xA7\xC4\xD6\xDC^_\xB0\xE4\xF6\xFC\xDF" "a"},
                         TCase{0, 4, "\xE9\xEF\xE0\xEB\xEA\xF9\xEE#\xE8\xE2\xF4\xFB\xE7" "a"},
                         TCase{3, 7, "#\xA4\xDE\xC2\xAA\xC3\xCE\xCC\xFE\xE2\xBA\xE3\xEE" "a"}}) {
    page.CharacterSet = c.group;
    page.NationalOption = c.option;
    EXPECT_EQ(PageText(page).substr(41, 14), c.text) << c.group << "/" << c.option;
  }
}

TEST(TeleTextBcdTest, SevenLowDigitsMustBeDecimal) {
  // The eighth digit is ignored, so 0xF0000100 passes, while 0xA000000 fails on its seventh.
  for (const std::int32_t good : {0x0, 0x100, 0x899, 0x9999999, static_cast<std::int32_t>(0xF0000100)})
    EXPECT_TRUE(IsValidBcd(good)) << std::hex << good;
  for (const std::int32_t bad : {0x1A0, 0x10F, 0xA00, 0xA000000, -1}) EXPECT_FALSE(IsValidBcd(bad)) << std::hex << bad;
}

}  // namespace
}  // namespace qv
