/*
 * Checks the resource table format, the matching of resource ids, and the refusal of files or ELF
 * headers that hold no usable section. The table tests write sample entries to bytes and read them
 * back whole, cut short or lengthened. The remaining tests feed in unsuitable files and a
 * hand-made header, and expect an empty result instead of a crash.
 */
#include "platform/core/resource_module.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/elf_sections.h"
#include "platform/core/paths.h"
#include "platform/core/resource_table.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// Covers both kinds of id, an entry without data, and two types that differ only in case and must
// stay separate entries.
std::vector<TResourceEntry> SampleEntries() {
  return {
      {TResourceId::Named("PNG"), TResourceId::Named("IMG_A"), 1031, {1, 2, 3}},
      {TResourceId::Numbered(3), TResourceId::Numbered(1), 1033, {}},
      {TResourceId::Named("png"), TResourceId::Named("IMG_B"), 1031, {9}},
  };
}

TEST(ResourceTable, RoundTripsTextAndNumberIds) {
  const auto read = ReadResourceTable(WriteResourceTable(SampleEntries()));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  EXPECT_EQ((*read)[0].Name.Text, "IMG_A");
  EXPECT_EQ((*read)[0].Data, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ((*read)[1].Type.Number, 3);
  EXPECT_EQ((*read)[1].Name.Number, 1);
  EXPECT_EQ((*read)[1].Language, 1033);
}

TEST(ResourceTable, RejectsEveryCutAndTrailingBytes) {
  const std::vector<std::uint8_t> table = WriteResourceTable(SampleEntries());
  // Tries every shorter length, the empty table included, so no cut may pass for a complete table
  // with fewer entries.
  for (std::size_t size = 0; size < table.size(); ++size)
    EXPECT_FALSE(ReadResourceTable(std::span(table).first(size))) << size;
  std::vector<std::uint8_t> longer = table;
  longer.push_back(0);
  EXPECT_FALSE(ReadResourceTable(longer));
}

TEST(ResourceModule, IdsMatchTextsWithoutCaseAndNumbersOnlyWithNumbers) {
  EXPECT_TRUE(SameResourceId(TResourceId::Named("Img_a"), TResourceId::Named("IMG_A")));
  EXPECT_FALSE(SameResourceId(TResourceId::Named("1"), TResourceId::Numbered(1)));
  // The "#1" spelling is not turned into a number either; it stays a text.
  EXPECT_FALSE(SameResourceId(TResourceId::Named("#1"), TResourceId::Numbered(1)));
  EXPECT_TRUE(SameResourceId(TResourceId::Numbered(1), TResourceId::Numbered(1)));
}

TEST(ResourceModule, FilesWithoutATableAreNoModules) {
  TempFolder folder;
  const std::string text = folder.Path() + "/plain.so";
  std::ofstream(text) << "not a library";
  EXPECT_EQ(TResourceModule::LoadAsDataFile(text), nullptr);
  EXPECT_EQ(TResourceModule::LoadAsDataFile(folder.Path() + "/missing.so"), nullptr);
  // The test program is an ELF file, but carries no resource section.
  EXPECT_EQ(TResourceModule::LoadAsDataFile(GetProgramFolder() + "/qv_platform_core_tests"), nullptr);
}

TEST(ElfSections, DamagedHeadersGiveNothing) {
  std::vector<std::uint8_t> header(64, 0);
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1};
  std::copy(std::begin(ident), std::end(ident), header.begin());
  header[0x28] = 0xF0;  // section table far past the end
  // Header fields are little-endian and the other bytes are zero, so these give four section
  // entries of 64 bytes, starting at 240 in a buffer of only 64.
  header[0x3A] = 64;
  header[0x3C] = 4;
  EXPECT_FALSE(ReadElfSection(header, ".text"));
  header[0x28] = 0;
  header[0x3E] = 9;  // names section beyond the count
  EXPECT_FALSE(ReadElfSection(header, ".text"));
}

}  // namespace
}  // namespace qv
