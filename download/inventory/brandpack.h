#pragma once
// The brand pack: a downloaded file ("bps" NNNN "_" DDDDD ".dat") with an edition's provider
// set-up: the data servers with their hourly weights and address masks, the channel-file codes,
// web addresses and texts, page scripts, grid colour sets and a few switches.
//
// File (numbers little-endian): format byte 1, scramble flag (u32; 1 = the data block is
// scrambled and enciphered), then records of u16 tag, i32 length and payload to the end:
//   100..104 pictures kept, 110 the banner picture (long-name picture streams), 60000 a text
//   that replaces Key, 60100 the data block: an HZL stream of inner records of the same layout,
//   under PC1 with Key (needing 16 characters) and a byte scramble when the flag is 1.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/base/connection.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/settings/edition_services.h"

namespace qv {

class TBrandpack : public IBrandFileGroups {
public:
  // Outer record tags.
  static constexpr std::uint16_t TagFirstPicture = 100;  // .. 104
  static constexpr std::uint16_t TagBannerPicture = 110;
  static constexpr std::uint16_t TagKey = 60000;
  static constexpr std::uint16_t TagDataBlock = 60100;
  // The data block is read only under a key of this many characters.
  static constexpr std::size_t KeyLength = 16;

  std::string FileName;
  std::string Key;  // the data block's password, in the stored code page
  std::vector<std::unique_ptr<TConnection>> Servers;

  std::string Text1;                  // 1
  std::uint32_t Raw2 = 0;             // 2
  std::uint64_t Raw3 = 0;             // 3
  std::string ProductUrl;             // 11
  std::string FirmUrlText;            // 12
  std::string ServiceMailText;        // 13
  std::uint64_t Raw14 = 0;            // 14
  std::string ForumUrl;               // 15
  std::string ShopUrl;                // 23
  std::string ReportUrl;              // 24: the client information string is appended
  std::string FilmSearchUrl1;         // 25
  std::string FilmSearchUrl2;         // 26
  std::string WebSearchUrl;           // 27
  std::string LinkReportUrl;          // 28
  std::uint8_t Raw29 = 10;            // 29
  std::uint8_t ReportInterval = 2;    // 30: days between client reports; below 1 counts as 1
  std::uint8_t NoOnlineRecorder = 0;  // 31
  std::string DetailLinkPrefix;       // 32
  std::vector<std::string> ChannelFileCodes;  // 51: sorted, no duplicates, without regard to case
  std::vector<std::string> NoDataScript;      // 52
  std::vector<std::string> RemarksScript;     // 53
  std::vector<std::string> ColorSetLines;     // 54
  // 55: the servers.

  std::array<std::unique_ptr<TExtPicture>, 5> Pictures;  // 100..104
  std::unique_ptr<TExtPicture> BannerPicture;            // 110

  TBrandpack() = default;
  TBrandpack(const TBrandpack&) = delete;
  TBrandpack& operator=(const TBrandpack&) = delete;

  // Empties the texts of the addresses and the server list; the lines lists, the raw fields,
  // Text1 and the pictures stay until a file replaces them.
  void Clear();
  // False when FileName does not exist.
  bool LoadFromFile();
  // False for no data and for a format other than 1. A data block that does not decompress
  // (wrong key, damage) and a record cut short raise, leaving what the records before it set;
  // damaged inner records end the inner parse silently.
  bool LoadFromStream(std::span<const std::uint8_t> Stream);

  // Adds a code unless the list holds it in any letter case; keeps the list sorted.
  void AddChannelFileCode(const std::string& Code);
  std::vector<std::string> GetFileGroups() const override { return ChannelFileCodes; }
  // The last load found inner records cut short (the format has no checksum: damage inside
  // the data block shows only so).
  bool InnerRecordsCutShort() const { return innerCutShort_; }

private:
  bool innerCutShort_ = false;

  void ReadDataBlock(std::vector<std::uint8_t> block, bool scrambled);
  void ReadInnerRecords(std::span<const std::uint8_t> records);
};

// What keeps a loaded pack's servers and addresses from serving downloads; empty when nothing
// does: a negative hourly weight, weights that are 0 in sum or whose sum for an hour leaves the
// range of the draw, and a server base URL or report address that is not http or https.
std::string BrandpackServerFault(const TBrandpack& Pack);

// The download check of a fetched brand pack: true only when the whole pack, its data block
// read under Key (the edition's password) included, loads without error and names at least one
// data server, BrandpackServerFault finds nothing and its page scripts keep within their limits
// (PageScriptFault); Fault then says why not. A pack that
// fails is not to be stored, so the one in place stays in use and a later download can still
// reach a server and fetch a sound one.
// The fault of a pack that does not load.
inline constexpr char BrandpackDamaged[] = "damaged";
bool CheckDownloadedBrandpack(std::span<const std::uint8_t> Stream, const std::string& Key,
                              std::string* Fault = nullptr);

}  // namespace qv
