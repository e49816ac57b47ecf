/*
 * Turns the user's settings into the string sent with a report. ClientInfoText writes them as
 * tagged fields, and BuildClientInfo compresses that text and enciphers the result into letters.
 */
#include "download/inventory/client_info.h"

#include <cstdio>

#include "download/inventory/file_control.h"
#include "foundation/codecs/compressor.h"
#include "foundation/codecs/pc1.h"
#include "foundation/settings/user.h"
#include "foundation/support/sys_info.h"
#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

std::string Field(const char* key, const std::string& value) { return std::string("<") + key + "=" + value + ">"; }
// Small integers such as the one-byte edition number are promoted to this overload and appear as
// digits, not as a character.
std::string Field(const char* key, std::int32_t value) { return Field(key, std::to_string(value)); }

}  // namespace

std::string ClientInfoText(const TUser& User, std::uint8_t EditionNumber, TDateTime Today) {
  const TDateParts date = DecodeDate(Today);
  char dateText[16];
  // The remainders bound the width of each part, so the text fits the 16 bytes: "05:03:2024" takes
  // 10 and the terminator.
  std::snprintf(dateText, sizeof dateText, "%02d:%02d:%04d", date.Day % 100, date.Month % 100, date.Year % 10000);
  return Field("dt", dateText) + Field("vs", GlobalVersionInfo.Text) + Field("uc", User.CountryId) +
         Field("uz", User.PostalCode) + Field("cc", User.Counter22) + Field("cu", User.DownloadCounter29) +
         Field("cn", User.StartCount) + Field("cr", User.DownloadDays) + Field("md", EditionNumber);
}

// Compression has to precede the cipher, whose output hardly compresses.
std::string BuildClientInfo(const TUser& User, std::uint8_t EditionNumber, const std::string& Key) {
  std::string packed;
  LzrwCompressString(ClientInfoText(User, EditionNumber, InventoryToday()), packed);
  return PC1EncryptString(packed, TCodePageBytes::FromBytes(Key));
}

}  // namespace qv
