/*
 * Checks reading, editing and rewriting an INI file on disc, and the defaults returned when a
 * file, key or number is not there.
 */
#include "platform/core/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

TEST(IniFileTest, NamesMatchWithoutCaseAndTheFileIsWrittenInItsCodePage) {
  TempFolder folder;
  const std::string path = folder.Path() + "/recorders.ini";
  // Includes a comment, spaces around an equals sign, a code-page byte and a line without an
  // equals sign, to show what a rewrite does with each.
  std::ofstream(path, std::ios::binary) << "; comment\r\n[Box]\r\nID = 7\r\nname=M\xFCller\r\nbad\r\n[Old]\r\nactive=x\r\n";
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Box", "Old"}));
  EXPECT_TRUE(ini.SectionExists("BOX"));
  EXPECT_EQ(ini.ReadInteger("box", "id", 0), 7);
  EXPECT_EQ(ini.ReadInteger("Old", "active", 3), 3);  // not a number
  EXPECT_EQ(ini.ReadInteger("Old", "missing", 4), 4);
  EXPECT_EQ(ini.ReadString("Box", "Name", ""), "M\xC3\xBCller");
  ini.EraseSection("old");
  ini.WriteInteger("BOX", "Id", 8);
  ini.WriteInteger("New", "active", 0);
  ASSERT_TRUE(ini.UpdateFile());
  // The comment and the line without a value are gone and the spaces are trimmed. The key keeps
  // its first spelling "ID" although it was written as "Id".
  EXPECT_EQ(ReadWholeFileText(path), "[Box]\r\nID=8\r\nname=M\xFCller\r\n\r\n[New]\r\nactive=0\r\n\r\n");
}

TEST(IniFileTest, AMissingFileReadsAsEmpty) {
  TempFolder folder;
  const TIniFile ini(folder.Path() + "/none.ini");
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.ReadString("a", "b", "default"), "default");
}

}  // namespace
}  // namespace qv
