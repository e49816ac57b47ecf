#include "platform/core/whole_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

TEST(WholeFile, BytesAndTextComeBackExactly) {
  TempFolder folder;
  const std::string path = folder.Path() + "/mixed.bin";
  // Line ends, a NUL and a high byte stay as stored; a large file is read in full.
  const std::string content = std::string("a\r\nb\0c\xF6\n", 8) + std::string(100000, 'x');
  std::ofstream(path, std::ios::binary) << content;
  EXPECT_EQ(ReadWholeFileText(path), content);
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  std::ofstream(folder.Path() + "/empty.txt");
  EXPECT_EQ(ReadWholeFileText(folder.Path() + "/empty.txt"), "");
}

TEST(WholeFile, AMissingFileOrAFolderRaisesWithThePathOrGivesNothingWhenTried) {
  TempFolder folder;
  const std::string missing = folder.Path() + "/missing.txt";
  try {
    ReadWholeFileText(missing);
    ADD_FAILURE() << "no error";
  } catch (const EFileReadError& error) {
    EXPECT_TRUE(error.Missing);
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos);
  }
  try {
    ReadWholeFileText(folder.Path());
    ADD_FAILURE() << "no error";
  } catch (const EFileReadError& error) {
    EXPECT_FALSE(error.Missing);
  }
  std::vector<std::uint8_t> bytes{1, 2};
  EXPECT_FALSE(TryReadWholeFile(missing, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(TryReadWholeFileText(folder.Path()));
}

}  // namespace
}  // namespace qv
