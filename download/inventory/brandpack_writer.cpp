/*
 * Builds the bytes of a brand pack in the layout that TBrandpack::LoadFromStream reads. Header,
 * pictures and the optional key record come first; the fields and servers are gathered into inner
 * records, compressed, enciphered if asked and appended as the data block. The steps mirror the
 * loader's in reverse, so a change to a tag, to the order of the codecs or to the scramble has to
 * be made on both sides.
 */
#include "download/inventory/brandpack_writer.h"

#include <cstring>
#include <stdexcept>

#include "foundation/base/memory_stream.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/pc1.h"
#include "foundation/graphics/picture_stream.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Texts are UTF-8 in memory and Windows-1252 in the file. An empty text gets no item, as the
// loader would skip an empty payload anyway.
void AppendText(std::vector<std::uint8_t>& out, std::uint16_t tag, const std::string& text) {
  if (!text.empty()) AppendWideTagItem(out, tag, Utf8ToWin1252(text));
}

void AppendLines(std::vector<std::uint8_t>& out, std::uint16_t tag, const std::vector<std::string>& lines) {
  if (!lines.empty()) AppendWideTagItem(out, tag, Utf8ToWin1252(JoinLines(lines)));
}

// Copies the length in the machine's byte order, which matches the file's little-endian numbers on
// Windows. A sub-record has a one-byte tag, so its header is 5 bytes, not the 6 of the wide items.
void AppendSubRecord(std::vector<std::uint8_t>& out, char tag, const void* data, std::size_t size) {
  const auto length = static_cast<std::int32_t>(size);
  out.push_back(static_cast<std::uint8_t>(tag));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&length);
  out.insert(out.end(), bytes, bytes + sizeof length);
  const auto* payload = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), payload, payload + size);
}

// The loader goes by the tag, so the order of the sub-records carries no meaning.
std::vector<std::uint8_t> ServerRecord(const TConnection& server) {
  std::vector<std::uint8_t> out;
  const std::string name = Utf8ToWin1252(server.Name), mask = Utf8ToWin1252(server.MaskText);
  AppendSubRecord(out, '5', &server.Number, sizeof server.Number);
  AppendSubRecord(out, '2', name.data(), name.size());
  AppendSubRecord(out, '3', mask.data(), mask.size());
  AppendSubRecord(out, '4', server.HourWeights.data(), sizeof server.HourWeights);
  return out;
}

std::vector<std::uint8_t> InnerRecords(const TBrandpack& pack) {
  std::vector<std::uint8_t> out;
  AppendText(out, 1, pack.Text1);
  // A 0 can be left out because a new TBrandpack starts with 0 here.
  if (pack.Raw2 != 0) AppendWideTagValue(out, 2, pack.Raw2);
  if (pack.Raw3 != 0) AppendWideTagValue(out, 3, pack.Raw3);
  AppendText(out, 11, pack.ProductUrl);
  AppendText(out, 12, pack.FirmUrlText);
  AppendText(out, 13, pack.ServiceMailText);
  if (pack.Raw14 != 0) AppendWideTagValue(out, 14, pack.Raw14);
  AppendText(out, 15, pack.ForumUrl);
  AppendText(out, 23, pack.ShopUrl);
  AppendText(out, 24, pack.ReportUrl);
  AppendText(out, 25, pack.FilmSearchUrl1);
  AppendText(out, 26, pack.FilmSearchUrl2);
  AppendText(out, 27, pack.WebSearchUrl);
  AppendText(out, 28, pack.LinkReportUrl);
  // Written even when 0: a new pack starts with Raw29 at 10 and ReportInterval at 2, so a missing
  // item would read back as those values.
  AppendWideTagValue(out, 29, pack.Raw29);
  AppendWideTagValue(out, 30, pack.ReportInterval);
  AppendWideTagValue(out, 31, pack.NoOnlineRecorder);
  AppendText(out, 32, pack.DetailLinkPrefix);
  AppendLines(out, 51, pack.ChannelFileCodes);
  AppendLines(out, 52, pack.NoDataScript);
  AppendLines(out, 53, pack.RemarksScript);
  AppendLines(out, 54, pack.ColorSetLines);
  for (const auto& server : pack.Servers) AppendWideTagItem(out, 55, ServerRecord(*server));
  return out;
}

// An empty slot gets no record and stays empty in a pack freshly loaded from the file.
void AppendPicture(std::vector<std::uint8_t>& out, std::uint16_t tag, const std::unique_ptr<TExtPicture>& picture) {
  if (!picture) return;
  TMemoryStream stream;
  WritePictureStream(&stream, picture.get());
  AppendWideTagItem(out, tag, stream.Bytes());
}

}  // namespace

std::vector<std::uint8_t> WriteBrandpack(const TBrandpack& Pack, const TBrandpackForm& Form) {
  // Checked for unscrambled packs too, since the loader skips the data block under a key of any
  // other length.
  if (Pack.Key.size() != TBrandpack::KeyLength)
    throw std::invalid_argument("the brand pack key must have 16 characters");
  std::vector<std::uint8_t> out = {1};
  const std::uint32_t flag = Form.Scrambled ? 1 : 0;
  out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&flag), reinterpret_cast<const std::uint8_t*>(&flag) + 4);
  for (std::size_t i = 0; i < Pack.Pictures.size(); ++i)
    AppendPicture(out, static_cast<std::uint16_t>(TBrandpack::TagFirstPicture + i), Pack.Pictures[i]);
  AppendPicture(out, TBrandpack::TagBannerPicture, Pack.BannerPicture);
  // Has to stand before the data block, because the loader takes records in order and needs the
  // key by then.
  if (Form.WithKeyRecord) AppendWideTagItem(out, TBrandpack::TagKey, Pack.Key);

  std::vector<std::uint8_t> block;
  TLzrw().Compress(InnerRecords(Pack), block);
  if (Form.Scrambled) {
    // Compression comes first and the position scramble last; the loader undoes scramble, cipher
    // and compression in that order.
    PC1EncryptStream(block, TCodePageBytes::FromBytes(Pack.Key));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= static_cast<std::uint8_t>(i % 256);
  }
  AppendWideTagItem(out, TBrandpack::TagDataBlock, block);
  return out;
}

}  // namespace qv
