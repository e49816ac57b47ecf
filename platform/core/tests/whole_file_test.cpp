/*
 * Writes files into a temporary folder, or takes one from /proc, and reads them back as text, as a
 * byte vector and into a large-page buffer, expecting the same bytes each way. The buffer's
 * resizing is checked on its own, as are the two ways a failed read is reported: an exception, or
 * false.
 */
#include "platform/core/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
  // The temporary stream closes at the end of the statement, so the content is on disk before it
  // is read. Binary mode keeps the line ends as they are.
  std::ofstream(path, std::ios::binary) << content;
  EXPECT_EQ(ReadWholeFileText(path), content);
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  TLargePageBytes large;
  ReadWholeFile(path, large);
  EXPECT_EQ(std::string(large.Bytes().begin(), large.Bytes().end()), content);
  std::ofstream(folder.Path() + "/empty.txt");
  EXPECT_EQ(ReadWholeFileText(folder.Path() + "/empty.txt"), "");
  // The buffer still holds the large file here, so an empty result shows that a read replaces old
  // content.
  ReadWholeFile(folder.Path() + "/empty.txt", large);
  EXPECT_TRUE(large.Bytes().empty());
}

TEST(WholeFile, AFileWhoseSizeTheSystemDoesNotKnowIsReadInFull) {
  // The system gives its files a size of 0 and their content on reading.
  const std::string path = "/proc/self/cmdline";
  const std::string text = ReadWholeFileText(path);
  ASSERT_GT(text.size(), 1u);
  // Each argument in this file ends with a NUL, so the last byte shows that the end was reached.
  EXPECT_EQ(text.back(), '\0');
  TLargePageBytes large;
  ReadWholeFile(path, large);
  EXPECT_EQ(std::string(large.Bytes().begin(), large.Bytes().end()), text);
}

TEST(WholeFile, LargePageBytesKeepTheirFirstBytesAndAddZerosWhenTheyGrow) {
  TLargePageBytes bytes;
  bytes.resize(3);
  std::memcpy(bytes.data(), "abc", 3);
  // Within the first buffer and beyond it, into a buffer of its own.
  for (const std::size_t size : {std::size_t{2}, std::size_t{5}, std::size_t{3} << 20}) {
    // From "abc", size 2 leaves "ab" and size 5 gives "ab" and three zeros: the dropped "c" must
    // not come back.
    bytes.resize(size);
    const auto kept = bytes.Bytes();
    ASSERT_EQ(kept.size(), size);
    EXPECT_EQ(std::string(kept.begin(), kept.begin() + 2), "ab");
    EXPECT_TRUE(std::all_of(kept.begin() + 2, kept.end(), [](std::uint8_t b) { return b == 0; })) << size;
  }
  bytes.clear();
  EXPECT_TRUE(bytes.Bytes().empty());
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
    // A folder exists but cannot be read as a file, so the error is not marked as missing.
    EXPECT_FALSE(error.Missing);
  }
  // Starts filled to show that a failed try empties it.
  std::vector<std::uint8_t> bytes{1, 2};
  EXPECT_FALSE(TryReadWholeFile(missing, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(TryReadWholeFileText(folder.Path()));
}

}  // namespace
}  // namespace qv
