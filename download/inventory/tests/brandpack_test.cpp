/*
 * Runs the brand pack reader and the download check on packs made in two ways. Whole packs come
 * from FillPack and WriteBrandpack, and ExpectSamePack compares what was read with what was
 * written. Packs with unknown, oversized or overlong records are put together by hand from PackOf,
 * DataBlock and AppendWideTagItem. Damage is made by changing or cutting the bytes of a written
 * pack. The reader and the check are tested apart because they answer differently: a wrong key
 * makes the reader raise, while the check returns false.
 */
#include "download/inventory/brandpack.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "download/editions/modifier.h"
#include "download/inventory/brandpack_writer.h"
#include "foundation/codecs/lzh.h"
#include "foundation/settings/wide_tag_items.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The key tests depend on its length: cut to 15 characters, it must no longer open the data block.
const std::string Password = DefaultBrandPackPassword;

std::unique_ptr<TConnection> Server(const std::string& name, std::int32_t number, int weightStep) {
  auto server = std::make_unique<TConnection>();
  server->Name = name;
  server->Number = number;
  server->MaskText = "http://127.0.0.1:8080/data/\r\nhttp://127.0.0.1:8081/data/";
  // Step 1 gives weights 0 to 23 and step 10 gives 0 to 230, so hours or servers mixed up by the
  // reader show in the comparison.
  for (int hour = 0; hour < 24; ++hour) server->HourWeights[hour] = hour * weightStep;
  return server;
}

void FillPack(TBrandpack& pack) {
  pack.Key = Password;
  pack.Text1 = "eins";
  pack.Raw2 = 0x01020304;
  pack.ProductUrl = "http://www.quorvane.de/";
  pack.ServiceMailText = "service@quorvane.de";
  pack.ReportUrl = "http://127.0.0.1/report?ci=";
  pack.WebSearchUrl = "http://suche.example/?q={SearchTitle}";
  pack.DetailLinkPrefix = "http://info.example/";
  pack.ReportInterval = 5;
  pack.NoOnlineRecorder = 1;
  pack.ChannelFileCodes = {"ABC", "def"};
  // The umlaut carries text outside ASCII through the round trip.
  pack.NoDataScript = {"setwindow.w = 610", "Keine Daten für heute"};
  pack.ColorSetLines = {"1=Standard"};
  pack.Servers.push_back(Server("Alpha", 1, 1));
  pack.Servers.push_back(Server("Beta", 2, 10));
  pack.BannerPicture = TModifier::GetProviderLogo("Klavo");
}

void ExpectSamePack(const TBrandpack& read, const TBrandpack& written) {
  EXPECT_EQ(read.Text1, written.Text1);
  EXPECT_EQ(read.Raw2, written.Raw2);
  EXPECT_EQ(read.ProductUrl, written.ProductUrl);
  EXPECT_EQ(read.ServiceMailText, written.ServiceMailText);
  EXPECT_EQ(read.ReportUrl, written.ReportUrl);
  EXPECT_EQ(read.WebSearchUrl, written.WebSearchUrl);
  EXPECT_EQ(read.DetailLinkPrefix, written.DetailLinkPrefix);
  // FillPack's constants are repeated here, so a field lost by both writer and reader is still
  // noticed.
  EXPECT_EQ(read.ReportInterval, 5);
  EXPECT_EQ(read.NoOnlineRecorder, 1);
  // FillPack does not set Raw29, so this 10 does not come from it.
  EXPECT_EQ(read.Raw29, 10);
  EXPECT_EQ(read.ChannelFileCodes, written.ChannelFileCodes);
  EXPECT_EQ(read.NoDataScript, written.NoDataScript);
  EXPECT_EQ(read.ColorSetLines, written.ColorSetLines);
  // The loop indexes two servers, so a different count must end the comparison here. ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(read.Servers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.Servers[i]->Name, written.Servers[i]->Name);
    EXPECT_EQ(read.Servers[i]->Number, written.Servers[i]->Number);
    EXPECT_EQ(read.Servers[i]->MaskText, written.Servers[i]->MaskText);
    EXPECT_EQ(read.Servers[i]->HourWeights, written.Servers[i]->HourWeights);
  }
  EXPECT_EQ(read.Servers[1]->HourWeights[23], 230);  // the weight of each hour stays its own
  ASSERT_NE(read.BannerPicture, nullptr);
  EXPECT_EQ(read.BannerPicture->Data(), written.BannerPicture->Data());
}

// Format 1, the scramble flag and then the records as given.
Bytes PackOf(std::uint32_t flag, const Bytes& records) {
  Bytes out = {1};
  // Low byte first: flag 1 becomes 1, 0, 0, 0, and with the format byte the header is five bytes
  // long.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(flag >> (8 * i)));
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

// An unscrambled data block of inner records.
Bytes DataBlock(const Bytes& inner) {
  Bytes block;
  TLzrw().Compress(inner, block);
  Bytes record;
  AppendWideTagItem(record, TBrandpack::TagDataBlock, block);
  return record;
}

TEST(Brandpack, RoundTripsThroughTheWriterInBothForms) {
  TBrandpack written;
  FillPack(written);
  for (const bool scrambled : {true, false}) {
    // A fresh reader for each form, so that nothing left from the scrambled load can hide a field
    // missing in the plain one.
    TBrandpack read;
    read.Key = Password;
    ASSERT_TRUE(read.LoadFromStream(WriteBrandpack(written, {scrambled, false}))) << scrambled;
    ExpectSamePack(read, written);
  }
  TBrandpack keyless;  // the pack brings its own key
  // The second option puts the key into the pack; without it a reader with no key would get no
  // servers.
  ASSERT_TRUE(keyless.LoadFromStream(WriteBrandpack(written, {true, true})));
  ExpectSamePack(keyless, written);
}

TEST(Brandpack, EmptyWrongFormatAndMissingFiles) {
  TBrandpack pack;
  EXPECT_TRUE(pack.LoadFromStream(PackOf(0, {})));  // five bytes: an empty pack
  EXPECT_TRUE(pack.Servers.empty());
  // Content too short for the header gives false and no exception, unlike a damaged data block.
  EXPECT_FALSE(pack.LoadFromStream(Bytes{}));
  Bytes wrongFormat = PackOf(0, {});
  wrongFormat[0] = 2;
  EXPECT_FALSE(pack.LoadFromStream(wrongFormat));
  pack.FileName = "/nonexistent/bps0002_39000.dat";
  EXPECT_FALSE(pack.LoadFromFile());
}

TEST(Brandpack, TheDataBlockNeedsASixteenCharacterKey) {
  TBrandpack written;
  FillPack(written);
  const Bytes file = WriteBrandpack(written, {true, false});
  TBrandpack shortKey;
  shortKey.Key = Password.substr(0, 15);
  // A key that is too short is no load error: the block is skipped and the load still returns
  // true.
  ASSERT_TRUE(shortKey.LoadFromStream(file));
  EXPECT_TRUE(shortKey.Servers.empty());
  EXPECT_TRUE(shortKey.ReportUrl.empty());
  ASSERT_NE(shortKey.BannerPicture, nullptr);  // the records outside the block are read

  Bytes keyRecord;
  AppendWideTagItem(keyRecord, TBrandpack::TagKey, Password);
  // The key record must precede the data block, which is read with the key known by then. Flag 1
  // declares the block scrambled, as the writer made it.
  Bytes withKey = PackOf(1, keyRecord);
  // The first five bytes are the header, which PackOf has already written; copied again they would
  // be taken for a record.
  withKey.insert(withKey.end(), file.begin() + 5, file.end());
  // The same reader still holds the 15-character key, so two servers can appear only if the key
  // record replaces it.
  ASSERT_TRUE(shortKey.LoadFromStream(withKey));
  EXPECT_EQ(shortKey.Servers.size(), 2u);
}

TEST(Brandpack, ServerSubRecordsTakeAtMostTheirWidth) {
  Bytes server;
  // A sub-record is one tag byte, a 32-bit length with the low byte first, and the payload.
  auto sub = [&](char tag, const Bytes& payload) {
    server.push_back(static_cast<std::uint8_t>(tag));
    const auto length = static_cast<std::int32_t>(payload.size());
    for (int i = 0; i < 4; ++i) server.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    server.insert(server.end(), payload.begin(), payload.end());
  };
  sub('5', {7, 0, 0, 0});
  sub('2', {'D', 'e', 'l', 't', 'a'});
  // 200 bytes hold 50 weights where a server has 24, so the reader must stop after 96 bytes; hour
  // 23 then reads 23 + 1 = 24.
  Bytes weights(200, 0);
  for (int hour = 0; hour < 50; ++hour) weights[static_cast<std::size_t>(hour * 4)] = static_cast<std::uint8_t>(hour + 1);
  sub('4', weights);
  sub('9', {1, 2, 3});  // unknown
  sub('3', {});         // empty: passed over
  Bytes inner;
  AppendWideTagItem(inner, 55, server);
  AppendWideTagItem(inner, 4711, std::string_view("unknown inner record"));
  // "abc" repeats "ABC" in other letters and is dropped, the first spelling staying; the line
  // break at the end adds no empty code.
  AppendWideTagItem(inner, 51, std::string_view("ABC\r\nabc\r\nXYZ\r\n"));
  Bytes records;
  AppendWideTagItem(records, 999, std::string_view("unknown outer record"));
  const Bytes block = DataBlock(inner);
  records.insert(records.end(), block.begin(), block.end());

  TBrandpack pack;
  pack.Key = Password;
  ASSERT_TRUE(pack.LoadFromStream(PackOf(0, records)));
  ASSERT_EQ(pack.Servers.size(), 1u);
  EXPECT_EQ(pack.Servers[0]->Number, 7);
  EXPECT_EQ(pack.Servers[0]->Name, "Delta");
  EXPECT_EQ(pack.Servers[0]->HourWeights[0], 1);
  EXPECT_EQ(pack.Servers[0]->HourWeights[23], 24);
  EXPECT_EQ(pack.ChannelFileCodes, (std::vector<std::string>{"ABC", "XYZ"}));
}

TEST(Brandpack, ALengthAsLargeAsTheFileIsPassedOver) {
  Bytes records = {0xE7, 0x03, 0xFF, 0xFF, 0xFF, 0x7F};  // tag 999, length 2^31 - 1
  // The key record begins right after the six bytes of the oversized record's tag and length.
  // Reading it shows that the reader skipped those alone and did not give up or jump by the
  // length.
  AppendWideTagItem(records, TBrandpack::TagKey, Password);
  TBrandpack pack;
  ASSERT_TRUE(pack.LoadFromStream(PackOf(0, records)));
  EXPECT_EQ(pack.Key, Password);
}

TEST(Brandpack, ADamagedPackRaisesOnLoadAndFailsTheDownloadCheck) {
  TBrandpack written;
  FillPack(written);
  // Without the picture the data block is the only record, which the cuts at the end of this test
  // rely on.
  written.BannerPicture.reset();
  const Bytes good = WriteBrandpack(written, {true, false});
  EXPECT_TRUE(CheckDownloadedBrandpack(good, Password));

  TBrandpack wrongKey;
  // Sixteen characters, so the block is not skipped for a short key but deciphered wrongly, and
  // unpacking raises.
  wrongKey.Key = "abcdefghijklmnop";
  EXPECT_THROW(wrongKey.LoadFromStream(good), ELzrw1Exception);
  EXPECT_FALSE(CheckDownloadedBrandpack(good, "abcdefghijklmnop"));

  Bytes flipped = good;
  // The damage starts at byte 20, behind the five-byte header, so it is the block and not the
  // format that is refused.
  for (std::size_t i = 20; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
  EXPECT_FALSE(CheckDownloadedBrandpack(flipped, Password));
  // A sound pack without servers would leave no way to fetch another.
  TBrandpack serverless;
  serverless.Key = Password;
  EXPECT_FALSE(CheckDownloadedBrandpack(WriteBrandpack(serverless, {true, false}), Password));
  // Every cut inside the data block, the only record, is found.
  for (std::size_t size = 6; size < good.size(); ++size)
    ASSERT_FALSE(CheckDownloadedBrandpack(std::span(good).first(size), Password)) << size;
}

// A pack whose servers could not serve a run, or that names an address the program is not to
// fetch, is refused; the pack in use stays.
TEST(Brandpack, TheDownloadCheckRefusesWeightsOutOfRangeAndAddressesOtherThanHttp) {
  // Each case changes one thing in a sound pack; an empty fault means that the check must accept
  // the result.
  struct Case {
    const char* name;
    std::function<void(TBrandpack&)> change;
    const char* fault;
  } cases[] = {
      {"sound", [](TBrandpack&) {}, ""},
      {"https", [](TBrandpack& p) { p.Servers[0]->MaskText = "{dir_*.dat} HTTPS://127.0.0.1/data/"; }, ""},
      {"negative", [](TBrandpack& p) { p.Servers[1]->HourWeights[3] = -1; }, "negative weight of server Beta"},
      {"zero sum",
       [](TBrandpack& p) {
         // FillPack already gives hour 0 no weight on either server and passes as "sound", so one
         // hour at 0 is no fault; here all the hours are.
         for (auto& server : p.Servers) server->HourWeights.fill(0);
       },
       "server weights all 0"},
      {"overflow",
       [](TBrandpack& p) {
         // Two servers at 2^31 - 1 in the same hour: each weight fits 32 bits, their sum does not.
         for (auto& server : p.Servers) server->HourWeights[5] = std::numeric_limits<std::int32_t>::max();
       },
       "server weights too large"},
      {"file", [](TBrandpack& p) { p.Servers[0]->MaskText = "{dir_*.dat} file:///etc/"; },
       "server address not http: file:///etc/"},
      {"gopher line", [](TBrandpack& p) { p.Servers[1]->MaskText += "\r\ngopher://127.0.0.1/1"; },
       "server address not http: gopher://127.0.0.1/1"},
      {"report", [](TBrandpack& p) { p.ReportUrl = "ftp://127.0.0.1/report?ci="; },
       "report address not http: ftp://127.0.0.1/report?ci="},
  };
  for (const Case& c : cases) {
    TBrandpack written;
    FillPack(written);
    written.BannerPicture.reset();
    c.change(written);
    std::string fault;
    // !*c.fault is true when the expected text is empty, so one field states both the result and
    // the message.
    EXPECT_EQ(CheckDownloadedBrandpack(WriteBrandpack(written, {true, false}), Password, &fault), !*c.fault) << c.name;
    EXPECT_EQ(fault, c.fault) << c.name;
  }
}

}  // namespace
}  // namespace qv
