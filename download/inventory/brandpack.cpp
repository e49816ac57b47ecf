/*
 * Reads a brand pack into a TBrandpack and judges whether it can be used. Loading walks the outer
 * records in file order; the data block is descrambled, deciphered and decompressed under Key, and
 * its inner records then fill the fields and Servers. CheckDownloadedBrandpack runs this on a pack
 * of its own and adds the checks of BrandpackServerFault and the page scripts, so a bad download
 * never touches a pack already loaded.
 */
#include "download/inventory/brandpack.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "download/inventory/mask_line.h"
#include "foundation/base/memory_stream.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/pc1.h"
#include "foundation/settings/page_script_limits.h"
#include "foundation/graphics/picture_stream.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/text.h"
#include "platform/core/web_address.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

std::string Text(std::span<const std::uint8_t> payload) { return Win1252ToUtf8(PayloadText(payload)); }
std::vector<std::string> Lines(std::span<const std::uint8_t> payload) { return SplitLines(Text(payload)); }

// The connection sub-records: one-byte tag, i32 length, payload; a record cut short ends them.
void ReadConnection(std::span<const std::uint8_t> records, TConnection& server) {
  std::size_t pos = 0;
  // pos never passes the end: it moves by 5 only when 5 bytes are left, and by a payload only
  // after its length was checked. The unsigned subtraction therefore cannot wrap.
  while (records.size() - pos >= 5) {
    const std::uint8_t tag = records[pos];
    std::int32_t length = 0;
    TakeLowBytes(records.subspan(pos + 1, 4), length);
    pos += 5;
    if (length <= 0) continue;
    if (static_cast<std::size_t>(length) > records.size() - pos) return;
    const auto payload = records.subspan(pos, static_cast<std::size_t>(length));
    pos += payload.size();
    switch (tag) {
      case '2': server.Name = Text(payload); break;
      case '3': server.MaskText = Text(payload); break;
      case '4':
        // A short payload sets only the first hours and a long one is clipped to the table.
        std::memcpy(server.HourWeights.data(), payload.data(), std::min(payload.size(), sizeof server.HourWeights));
        break;
      case '5': TakeLowBytes(payload, server.Number); break;
      default: break;
    }
  }
}

}  // namespace

// Needed before each load because a file may leave out an address, which would otherwise survive
// from the previous pack, and because servers are appended, not replaced.
void TBrandpack::Clear() {
  for (std::string* text : {&ProductUrl, &FirmUrlText, &ServiceMailText, &ForumUrl, &ShopUrl, &ReportUrl,
                            &FilmSearchUrl1, &FilmSearchUrl2, &WebSearchUrl, &LinkReportUrl, &DetailLinkPrefix})
    text->clear();
  Servers.clear();
}

// The search compares lower-case forms, but the code is stored in the case given. With "ABC" in
// the list, adding "abc" finds that entry and changes nothing. The binary search relies on the
// list being sorted, so codes should enter only through here.
void TBrandpack::AddChannelFileCode(const std::string& Code) {
  const std::string key = LowerCaseAscii(Code);
  const auto at = std::lower_bound(ChannelFileCodes.begin(), ChannelFileCodes.end(), key,
                                   [](const std::string& a, const std::string& b) { return LowerCaseAscii(a) < b; });
  if (at != ChannelFileCodes.end() && LowerCaseAscii(*at) == key) return;
  ChannelFileCodes.insert(at, Code);
}

bool TBrandpack::LoadFromFile() {
  std::vector<std::uint8_t> bytes;
  return !FileName.empty() && TryReadWholeFile(FileName, bytes) && LoadFromStream(bytes);
}

bool TBrandpack::LoadFromStream(std::span<const std::uint8_t> Stream) {
  // No data leaves the pack as it was; a wrong format byte below is noticed only after Clear.
  if (Stream.empty()) return false;
  Clear();
  innerCutShort_ = false;
  TMemoryStream stream(std::vector<std::uint8_t>(Stream.begin(), Stream.end()));
  // The header takes 5 bytes: the format byte and the 4-byte flag.
  if (stream.Size() < 5 || stream.ReadValue<std::uint8_t>() != 1) return false;
  const bool scrambled = stream.ReadValue<std::uint32_t>() == 1;
  // A record header takes 6 bytes, 2 for the tag and 4 for the length; fewer bytes at the end are
  // ignored.
  while (stream.Remaining() >= 6) {
    const auto tag = stream.ReadValue<std::uint16_t>();
    const auto length = stream.ReadValue<std::int32_t>();
    // A length as large as the whole file cannot be meant: reading goes on behind it.
    if (length <= 0 || static_cast<std::size_t>(length) >= stream.Size()) continue;
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
    stream.ReadBuffer(payload.data(), payload.size());  // a record cut short raises
    if ((tag >= TagFirstPicture && tag < TagFirstPicture + Pictures.size()) || tag == TagBannerPicture) {
      std::unique_ptr<TExtPicture>& slot = tag == TagBannerPicture ? BannerPicture : Pictures[tag - TagFirstPicture];
      // The old picture is dropped first, so it does not stay in place if reading the new one
      // fails.
      slot.reset();
      TMemoryStream picture(std::move(payload));
      std::string name;
      ReadPictureStream(&picture, slot, name);
    } else if (tag == TagKey) {
      // Kept in the stored code page, unlike the other texts, because its bytes feed the cipher.
      // It acts only on data blocks that come after it. With a key of another length the data
      // block is skipped without an error, and the load still returns true.
      Key = std::string(PayloadText(payload));
    } else if (tag == TagDataBlock && Key.size() == KeyLength) {
      ReadDataBlock(std::move(payload), scrambled);
    }
  }
  return true;
}

void TBrandpack::ReadDataBlock(std::vector<std::uint8_t> block, bool scrambled) {
  if (scrambled) {
    // The position scramble lies outside the cipher, so it comes off first. The pattern repeats
    // every 256 bytes: byte 300 is combined with 44.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= static_cast<std::uint8_t>(i % 256);
    PC1DecryptStream(block, TCodePageBytes::FromBytes(Key));
  }
  std::vector<std::uint8_t> records;
  TLzrw().Decompress(block, records);  // raises for a wrong key or damage
  ReadInnerRecords(records);
}

void TBrandpack::ReadInnerRecords(std::span<const std::uint8_t> records) {
  TWideTagItemReader reader(records, 0);
  TWideTagItem item;
  while (reader.Next(item)) {
    // An empty item is no value: the field keeps what it had.
    if (item.Payload.empty()) continue;
    const auto payload = item.Payload;
    switch (item.Tag) {
      case 1: Text1 = Text(payload); break;
      case 2: TakeLowBytes(payload, Raw2); break;
      case 3: TakeLowBytes(payload, Raw3); break;
      case 11: ProductUrl = Text(payload); break;
      case 12: FirmUrlText = Text(payload); break;
      case 13: ServiceMailText = Text(payload); break;
      case 14: TakeLowBytes(payload, Raw14); break;
      case 15: ForumUrl = Text(payload); break;
      case 23: ShopUrl = Text(payload); break;
      case 24: ReportUrl = Text(payload); break;
      case 25: FilmSearchUrl1 = Text(payload); break;
      case 26: FilmSearchUrl2 = Text(payload); break;
      case 27: WebSearchUrl = Text(payload); break;
      case 28: LinkReportUrl = Text(payload); break;
      case 29: TakeLowBytes(payload, Raw29); break;
      case 30: TakeLowBytes(payload, ReportInterval); break;
      case 31: TakeLowBytes(payload, NoOnlineRecorder); break;
      case 32: DetailLinkPrefix = Text(payload); break;
      case 51:
        // The codes go in one by one, so the list ends up sorted and free of duplicates whatever
        // the order in the file.
        ChannelFileCodes.clear();
        for (const std::string& code : Lines(payload)) AddChannelFileCode(code);
        break;
      case 52: NoDataScript = Lines(payload); break;
      case 53: RemarksScript = Lines(payload); break;
      case 54: ColorSetLines = Lines(payload); break;
      case 55: {
        auto server = std::make_unique<TConnection>();
        ReadConnection(payload, *server);
        Servers.push_back(std::move(server));
        break;
      }
      default: break;
    }
  }
  innerCutShort_ = reader.Truncated();
}

// Returns the first fault found. A pack without servers also has a sum of 0 and is reported as
// such, which is why CheckDownloadedBrandpack asks for an empty list beforehand.
std::string BrandpackServerFault(const TBrandpack& Pack) {
  std::int64_t sum = 0;
  for (std::size_t hour = 0; hour < 24; ++hour) {
    // Starts at 1, so the weights of one hour may add up to 2147483646 at most; 64 bits hold the
    // sum before it is compared.
    std::int64_t hourSum = 1;
    for (const auto& server : Pack.Servers) {
      const std::int32_t weight = server->HourWeights[hour];
      // Refused at once, since a negative weight could be hidden by positive ones in the sums.
      if (weight < 0) return "negative weight of server " + server->Name;
      hourSum += weight;
    }
    if (hourSum > std::numeric_limits<std::int32_t>::max()) return "server weights too large";
    sum += hourSum - 1;
  }
  if (sum == 0) return "server weights all 0";
  for (const auto& server : Pack.Servers)
    for (const std::string& line : SplitLines(server->MaskText))
      if (line.find_first_not_of(" \t") != std::string::npos && !HasWebScheme(CutMaskLine(line).BaseURL))
        return "server address not http: " + CutMaskLine(line).BaseURL;
  if (!Pack.ReportUrl.empty() && !HasWebScheme(Pack.ReportUrl)) return "report address not http: " + Pack.ReportUrl;
  return {};
}

bool CheckDownloadedBrandpack(std::span<const std::uint8_t> Stream, const std::string& Key, std::string* Fault) {
  TBrandpack pack;
  pack.Key = Key;
  std::string fault;
  try {
    if (!pack.LoadFromStream(Stream) || pack.InnerRecordsCutShort())
      fault = BrandpackDamaged;
    else if (pack.Servers.empty())
      fault = "no server";
    else
      fault = BrandpackServerFault(pack);
    // Its scripts are checked here, before the pack replaces the stored one.
    for (const std::vector<std::string>* script : {&pack.NoDataScript, &pack.RemarksScript})
      if (const std::string line = PageScriptFault(*script); fault.empty() && !line.empty())
        fault = "page script out of range: " + line;
  } catch (const std::exception&) {
    // Replaces any fault found so far; callers get a text, not the exception.
    fault = BrandpackDamaged;
  }
  // Also written on success, when it becomes empty.
  if (Fault) *Fault = fault;
  return fault.empty();
}

}  // namespace qv
