/*
 * Checks how language files are parsed into a header and a table of numbered texts, and how that
 * table is kept sorted and searched. Most tests write a small file through the fixture and load it
 * back; others read the shipped German file or fill a table directly.
 */
#include "foundation/support/lang_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/support/tests/shipped_language.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

class LangEntryTest : public ::testing::Test {
protected:
  // Writes the bytes to a file and loads it; a later call in the same test overwrites that file,
  // but the entry returned earlier keeps what it read.
  TLangEntry Load(const std::string& bytes, bool headerOnly = false) {
    TLangEntry entry;
    entry.FileName = folder_.Path() + "/test.lng";
    // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file is
    // closed before it is loaded.
    std::ofstream(entry.FileName, std::ios::binary) << bytes;
    EXPECT_EQ(entry.LoadFromFile(headerOnly), 0);
    return entry;
  }
  TempFolder folder_;
};

TEST_F(LangEntryTest, ReadsTheLineSyntax) {
  const TLangEntry entry = Load(
      "   [name]=  Deutsch  \r\n"
      "[primaryid]=7\r\n"
      "100000001=  'quoted text'  \r\n"
      "100000002=two|lines\r\n"
      "  100000003 = plain \r\n"
      "100000004='only at the start\r\n"
      "100000005=a=b\r\n"
      "   // 100000006=comment\r\n"
      "; 100000007=comment\r\n"
      "<100000008=ignored\r\n"
      "word=skipped\r\n"
      "=skipped\r\n"
      "100000009\r\n"
      "100000010=\r\n"
      "\r\n"
      "100000011=last line without break");
  EXPECT_EQ(entry.Name, "deutsch");
  EXPECT_EQ(entry.PrimaryId, 7);
  struct Case {
    std::int32_t number;
    std::string text;
  };
  const Case cases[] = {
      {100000001, "quoted text"}, {100000002, "two\r\nlines"}, {100000003, "plain"},
      {100000004, "only at the start"}, {100000005, "a=b"}, {100000006, ""}, {100000007, ""},
      {100000008, ""}, {100000009, ""}, {100000010, ""}, {100000011, "last line without break"},
  };
  for (const auto& c : cases) EXPECT_EQ(entry.FindText(c.number), c.text) << c.number;
  // FindText gives an empty text both for a missing number and for an empty entry. Six lookups
  // above give a text, so the count of seven shows that one more entry is stored.
  EXPECT_EQ(entry.Texts->size(), 7u);
}

TEST_F(LangEntryTest, HeaderLinesAreReadAnywhereAndBadOnesSetNothing) {
  // The misplaced bracket leaves the name empty and "seven" is no number. The last line decides
  // the id: 65543 - 65536 = 7.
  const TLangEntry entry = Load(
      "1=one\n[name=Deutsch]\n[primaryid]=seven\n[other]=x\n[PrimaryId]=9\n[primaryid]=65543\n");
  EXPECT_EQ(entry.Name, "");
  EXPECT_EQ(entry.PrimaryId, 7);  // kept as 16 bits
}

TEST_F(LangEntryTest, TheHeaderScanLeavesTheTextsOut) {
  const TLangEntry entry = Load("[name]=English\n[primaryid]=9\n1=one\n", true);
  EXPECT_EQ(entry.Name, "english");
  EXPECT_EQ(entry.PrimaryId, 9);
  // The header scan leaves an empty table, not a null pointer, and the next line relies on that.
  ASSERT_NE(entry.Texts, nullptr);
  EXPECT_TRUE(entry.Texts->empty());
}

TEST_F(LangEntryTest, ReadsWindows1252AndUtf8) {
  // The literals are split because a hex escape would also swallow a following "a" or "e". Without
  // a byte order mark 0xFC is read as Windows-1252 and becomes the UTF-8 pair C3 BC.
  EXPECT_EQ(Load("[name]=Fran\xC7" "ais\n1=Gr\xFC\xDF" "e\n").FindText(1), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(Load("[name]=Fran\xC7" "ais\n").Name, "fran\xC3\xA7" "ais");
  EXPECT_EQ(Load("\xEF\xBB\xBF[name]=\xC3\x9C" "ber\n1=\xE2\x82\xAC\n").FindText(1), "\xE2\x82\xAC");
  // The mark EF BB BF selects UTF-8 and is not part of the first line. Lower case works beyond
  // ASCII too: C3 9C becomes C3 BC.
  EXPECT_EQ(Load("\xEF\xBB\xBF[name]=\xC3\x9C" "ber\n").Name, "\xC3\xBC" "ber");
}

TEST_F(LangEntryTest, AFileWithoutTextsLoadsAndFindsNothing) {
  const TLangEntry entry = Load("[name]=leer\n// nothing else\n");
  EXPECT_EQ(entry.FindText(1), "");
  // An entry that was never loaded can be searched as well.
  TLangEntry none;
  EXPECT_EQ(none.FindText(1), "");
}

TEST_F(LangEntryTest, AnUnreadableFileRaises) {
  TLangEntry entry;
  entry.FileName = folder_.Path() + "/missing.lng";
  // A missing file is reported by an exception, not by the return value, even for the header scan.
  EXPECT_THROW(entry.LoadFromFile(true), std::runtime_error);
}

TEST_F(LangEntryTest, AnEntryWithoutAFileKeepsTheTextsItWasGiven) {
  TLangEntry entry;
  TLangTexts texts;
  InsertSorted(texts, {5, "f\xC3\xBCnf"});
  entry.Texts = std::make_shared<const TLangTexts>(texts);
  // With no file name, loading succeeds and leaves the given table in place.
  EXPECT_EQ(entry.LoadFromFile(false), 0);
  EXPECT_EQ(entry.FindText(5), "f\xC3\xBCnf");
}

TEST(ShippedLanguageTest, TheGermanFileReads) {
  TLangEntry entry;
  LoadShippedGerman(entry);
  EXPECT_EQ(entry.Name, "deutsch");
  EXPECT_EQ(entry.PrimaryId, 7);
  // Quotes inside a text stay.
  EXPECT_EQ(entry.FindText(114010010), "hh\":\"nn");
  EXPECT_EQ(entry.FindText(114010030), "Dauer");
  EXPECT_EQ(entry.FindText(282000002),
            "Dieser Skin geh\xC3\xB6rt zu einer anderen Ausgabe von {ProgramTitel}.");
}

// A number given twice leaves it to the search which text a window shows.
TEST(ShippedLanguageTest, TheGermanFileGivesEachNumberOnce) {
  TLangEntry entry;
  LoadShippedGerman(entry);
  ASSERT_TRUE(entry.Texts);
  std::vector<std::int32_t> twice;
  // Comparing neighbours is enough because the table is sorted by number. The test of twice.back()
  // lists a number once even if it occurs three times.
  for (std::size_t i = 1; i < entry.Texts->size(); ++i) {
    const std::int32_t number = (*entry.Texts)[i].Number;
    if (number == (*entry.Texts)[i - 1].Number && (twice.empty() || twice.back() != number)) twice.push_back(number);
  }
  EXPECT_THAT(twice, testing::IsEmpty());
}

TEST(LangTableTest, KeepsNumbersAscendingAndDuplicatesBoth) {
  TLangTexts texts;
  // 10 and 30 come twice, once apart and once in a row, and both copies must stay.
  for (const std::int32_t number : {50, 10, 30, 30, 20, 60, 10, 40}) {
    InsertSorted(texts, {number, std::to_string(number)});
  }
  std::vector<std::int32_t> numbers;
  for (const auto& text : texts) numbers.push_back(text.Number);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{10, 10, 20, 30, 30, 40, 50, 60}));
  for (const std::int32_t number : {10, 20, 30, 40, 50, 60}) {
    // Both copies carry the same text, so it does not matter which one the search finds.
    EXPECT_EQ(FindText(texts, number), std::to_string(number));
  }
  // 35 lies between two existing numbers, so the search must not settle for a neighbour.
  EXPECT_EQ(FindText(texts, 35), "");
  EXPECT_EQ(FindText({}, 1), "");
}

}  // namespace
}  // namespace qv
