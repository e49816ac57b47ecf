/*
 * Checks the two channel files byte for byte: channels.dat through CChannelTable, which reads and
 * writes it, and names.dat through CNameTable, which is only saved here. Files are written into a
 * temporary folder, loaded or saved, and compared with expected entries or text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/name_table.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class ChannelFilesTest : public ::testing::Test {
protected:
  // Each call overwrites the same channels.dat, so a case never sees the bytes of the one before.
  std::string Write(const std::string& bytes) {
    const std::string path = folder_.Path() + "/channels.dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }

  TempFolder folder_;
};

TEST_F(ChannelFilesTest, LoadsTriplesWhereverTheLinesEndAndRefusesMalformedFilesWhole) {
  // The two tokens lie on either side of the length limit: 31 characters load, 32 make the file
  // malformed.
  const std::string token31(31, '7');
  const std::string token32(32, '7');
  struct Case {
    const char* name;
    std::string bytes;
    bool loaded;
    std::vector<TChannelTableEntry> entries;
  };
  // Any white space separates fields, so line ends carry no meaning. One bad field refuses the
  // file even after good triples; 4294967296 is 2^32 and does not fit a 32-bit number.
  const Case cases[] = {
      {"empty", "", true, {}},
      {"blanks only", " \r\n\r\n", true, {}},
      {"lines", "0010001 11 42\r\n0010002 -3 +7\r\n", true, {{"0010001", 11, 42}, {"0010002", -3, 7}}},
      {"two triples on a line", "0010001 11 42 0010002 11 43", true,
       {{"0010001", 11, 42}, {"0010002", 11, 43}}},
      {"a triple over two lines", "0010001 11\n42\r\n", true, {{"0010001", 11, 42}}},
      {"short last triple", "0010001 11 42\r\n0010002 11\r\n", false, {}},
      {"token alone", "0010001\r\n", false, {}},
      {"a number that does not parse", "0010001 11 42\r\n0010002 elf 43\r\n", false, {}},
      {"a number out of range", "0010001 11 4294967296\r\n", false, {}},
      {"31-character token", token31 + " 4 5", true, {{token31, 4, 5}}},
      {"32-character token", token32 + " 4 5", false, {}},
      {"code-page token", "\xE4" "01 4 5", true, {{"\xC3\xA4" "01", 4, 5}}},
  };
  for (const Case& c : cases) {
    CChannelTable table;
    // The stale entry must vanish even when the load fails, so a refused file leaves an empty
    // table, not the old one.
    table.Add({"stale", 1, 1});
    EXPECT_EQ(table.Load(Write(c.bytes)), c.loaded) << c.name;
    EXPECT_THAT(table.Entries(), ElementsAreArray(c.entries)) << c.name;
  }
  CChannelTable missing;
  EXPECT_FALSE(missing.Load(folder_.Path() + "/none.dat"));
  EXPECT_TRUE(CChannelTable(folder_.Path() + "/none.dat").Entries().empty());
}

TEST_F(ChannelFilesTest, SavesLinesInListOrderAndFindsTheFirstOfAKanum) {
  CChannelTable table;
  table.Add({"0010001", 11, 42});
  table.Add({"0000003", 11, -7});
  table.Add({"0010001", 11, 99});
  const std::string path = folder_.Path() + "/channels.dat";
  ASSERT_TRUE(table.Save(path));
  EXPECT_EQ(ReadWholeFileText(path), "0010001 11 42\r\n0000003 11 -7\r\n0010001 11 99\r\n");

  const CChannelTable loaded(path);
  EXPECT_EQ(loaded.Entries(), table.Entries());
  ASSERT_NE(loaded.Find("0010001"), nullptr);
  // Two entries share this token; Find returns the earlier, with 42 and not 99.
  EXPECT_EQ(loaded.Find("0010001")->ChannelId, 42);
  // Tokens are compared as whole text: a dropped leading zero or an extra digit finds nothing.
  EXPECT_EQ(loaded.Find("010001"), nullptr);
  EXPECT_EQ(loaded.Find("00100010"), nullptr);

  EXPECT_FALSE(table.Save(folder_.Path() + "/missing/channels.dat"));
  // A folder already standing at the target path must make the save fail too.
  std::filesystem::create_directory(folder_.Path() + "/folder.dat");
  EXPECT_FALSE(table.Save(folder_.Path() + "/folder.dat"));
}

TEST_F(ChannelFilesTest, NamesAreSavedOncePerIdInSignedOrderTheLaterNameWinning) {
  CNameTable names;
  names.SetName(12, "ZDF");
  names.SetName(3, "Das Erste");
  names.SetName(-2, "Test");
  names.SetName(12, "ZDF HD");
  // The literal is split because "d" is a hex digit and would otherwise be read as part of the
  // \xBC escape.
  names.SetName(40, "S\xC3\xBC" "dwest");
  names.SetName(41, "Eins\r\nZwei");
  const std::string path = folder_.Path() + "/names.dat";
  ASSERT_TRUE(names.Save(path));
  // The ids sort as signed numbers, so -2 comes first. CR and LF inside a name each become a
  // blank, which keeps one name on one line, and the two UTF-8 bytes of the u umlaut become the
  // single byte FC.
  EXPECT_EQ(ReadWholeFileText(path),
            "-2 Test\r\n3 Das Erste\r\n12 ZDF HD\r\n40 S\xFC" "dwest\r\n41 Eins  Zwei\r\n");
  EXPECT_FALSE(names.Save(folder_.Path() + "/missing/names.dat"));
}

}  // namespace
}  // namespace qv
