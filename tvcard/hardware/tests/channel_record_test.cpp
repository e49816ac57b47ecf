#include "tvcard/hardware/channel_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "peers/fakewdrk/fake_wdrk.h"

namespace qv {
namespace {

// A text field filled to its last byte, without a terminator, as a careless driver leaves it.
void FillField(std::vector<std::uint8_t>& entry, std::size_t offset, std::size_t bytes, char c) {
  for (std::size_t i = 0; i < bytes; i += 2) {
    entry[offset + i] = static_cast<std::uint8_t>(c);
    entry[offset + i + 1] = 0;
  }
}

ChannelRecord RecordOf(const std::vector<std::uint8_t>& entry) {
  return ChannelRecordFromEntry(TRawChannelEntry(entry.data(), RawChannelEntrySize));
}

TEST(ChannelRecordTest, TakesTheNumbersFromTheirOffsets) {
  const ChannelRecord record = RecordOf(MakeRawChannelEntry({.id = 1234,
                                                             .name = u"Das Erste",
                                                             .networkId = 1,
                                                             .transportStreamId = 1101,
                                                             .serviceId = 28106,
                                                             .cni = 0x1DC1,
                                                             .epgName = u"ARD"}));
  EXPECT_EQ(record.Id, 1234);
  EXPECT_EQ(record.Name, "Das Erste");
  EXPECT_EQ(record.NetworkId, 1);
  EXPECT_EQ(record.TransportStreamId, 1101);
  EXPECT_EQ(record.ServiceId, 28106);
  EXPECT_EQ(record.Cni, 0x1DC1);
  EXPECT_EQ(record.EpgTranslationName, "ARD");
}

struct TTextCase {
  std::u16string name;
  std::u16string epgName;
  std::string expectedName;
  std::string expectedEpgName;
};

class ChannelRecordTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ChannelRecordTextTest, KeepsTheCodePageTextWithinItsField) {
  const TTextCase& c = GetParam();
  const ChannelRecord record =
      RecordOf(MakeRawChannelEntry({.id = 1, .name = c.name, .epgName = c.epgName}));
  EXPECT_EQ(record.Name, c.expectedName);
  EXPECT_EQ(record.EpgTranslationName, c.expectedEpgName);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChannelRecordTextTest,
    ::testing::Values(
        // The name field holds 63 characters and its terminator: all of them are kept.
        TTextCase{std::u16string(63, u'N'), u"", std::string(63, 'N'), ""},
        // An EPG name is cut at 31, whatever the length of the channel name.
        TTextCase{u"ZDF", std::u16string(31, u'E'), "ZDF", std::string(31, 'E')},
        TTextCase{std::u16string(63, u'N'), u"ProSieben Sat.1 Media Deutschland",
                  std::string(63, 'N'), "ProSieben Sat.1 Media Deutschla"},
        // Umlauts and the euro sign are one code-page byte each; a character the code page
        // lacks becomes "?".
        TTextCase{u"Das Erste \u00c4\u00d6\u00dc \u20ac", u"\u03a9mega", "Das Erste ÄÖÜ €",
                  "?mega"},
        TTextCase{u"", u"", "", ""}));

TEST(ChannelRecordTest, CutsFieldsFilledWithoutATerminator) {
  std::vector<std::uint8_t> entry = MakeRawChannelEntry({.id = 7});
  FillField(entry, raw_entry::NameOffset, raw_entry::NameBytes, 'N');
  FillField(entry, raw_entry::EpgNameOffset, raw_entry::EpgNameBytes, 'E');
  const ChannelRecord record = RecordOf(entry);
  EXPECT_EQ(record.Name, std::string(ChannelNameLimit, 'N'));
  EXPECT_EQ(record.EpgTranslationName, std::string(EpgTranslationNameLimit, 'E'));
  // The id right behind the name field is read as it was written.
  EXPECT_EQ(record.Id, 7);
}

}  // namespace
}  // namespace qv
