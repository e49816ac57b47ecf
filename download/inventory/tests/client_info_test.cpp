/*
 * Checks the client text field by field, then undoes the packed letters with PC1DecryptString and
 * TLzrw to find the same fields inside.
 */
#include "download/inventory/client_info.h"

#include <gtest/gtest.h>

#include "download/editions/edition_defaults.h"
#include "foundation/codecs/lzh.h"
#include "foundation/codecs/pc1.h"
#include "foundation/settings/user.h"
#include "foundation/support/sys_info.h"
#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

TEST(ClientInfo, FieldsInTheirOrderThenPackedIntoLetters) {
  TUser user;
  user.CountryId = 49;
  user.PostalCode = 10115;
  user.Counter22 = 3;
  user.DownloadCounter29 = 12;
  user.StartCount = 40;
  user.DownloadDays = 7;
  const std::string text = ClientInfoText(user, 2, EncodeDate(2026, 3, 5));
  EXPECT_EQ(text, "<dt=05:03:2026><vs=" + GlobalVersionInfo.Text + "><uc=49><uz=10115><cc=3><cu=12><cn=40><cr=7><md=2>");

  const std::string letters = BuildClientInfo(user, 2, DefaultClientInfoKey);
  // An empty result would pass the letter check below, since find_first_not_of finds nothing in it
  // either.
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnop"), std::string::npos);
  const std::string packed = PC1DecryptString(letters, TCodePageBytes::FromBytes(DefaultClientInfoKey));
  std::vector<std::uint8_t> plain;
  TLzrw().Decompress(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), plain);
  const std::string unpacked(plain.begin(), plain.end());
  // BuildClientInfo is given no date, while the text above has a fixed one, so the comparison
  // starts behind the date field at "<vs=".
  EXPECT_EQ(unpacked.substr(unpacked.find("<vs=")), text.substr(text.find("<vs=")));
}

}  // namespace
}  // namespace qv
