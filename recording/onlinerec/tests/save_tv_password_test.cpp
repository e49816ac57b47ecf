/*
 * Checks how the account password is written to and read from the settings, in the present
 * protected form and in the earlier encrypted one. ReadAccountPassword takes either form and tells
 * them apart itself.
 */
#include "recording/onlinerec/save_tv_password.h"

#include <gtest/gtest.h>

#include "foundation/codecs/pc1.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

class SaveTVPassword : public ::testing::Test {
protected:
  TempFolder folder_;
  // The path is built from the folder, which therefore has to be declared first.
  TSecretStore store_{folder_.Path() + "/secret.key"};
};

TEST_F(SaveTVPassword, IsStoredProtectedAndReadBack) {
  for (const std::string password : {"geheim", "p&ss=wört", "  blank  "}) {
    const std::string stored = StoreAccountPassword(password, store_);
    EXPECT_TRUE(TSecretStore::IsProtected(stored));
    EXPECT_EQ(stored.find(password), std::string::npos);
    EXPECT_EQ(ReadAccountPassword(stored, store_), password);
  }
  // An empty password is stored as an empty text, not in protected form.
  EXPECT_EQ(StoreAccountPassword("", store_), "");
  EXPECT_EQ(ReadAccountPassword("", store_), "");
}

TEST_F(SaveTVPassword, TheEarlierFormIsStillRead) {
  // Reading drops this many characters from the front, so the length matters and not the letter.
  const std::string filler(LegacyFillerLength, 'K');
  const std::string older = PC1EncryptString(filler + "geheim", LegacyPasswordKey());
  EXPECT_EQ(ReadAccountPassword(older, store_), "geheim");
  // Written on another system volume: the text is no longer the password.
  const std::string elsewhere =
      PC1EncryptString(filler + "geheim", TCodePageBytes::FromText(std::to_string(GetSystemVolumeSerial() + 1)));
  EXPECT_NE(ReadAccountPassword(elsewhere, store_), "geheim");
}

TEST_F(SaveTVPassword, AFormOfAnotherKeyReadsAsEmpty) {
  const std::string stored = StoreAccountPassword("geheim", store_);
  TempFolder other;
  // The protected form notices the wrong key and gives an empty text, while the earlier form above
  // merely gives a different one.
  EXPECT_EQ(ReadAccountPassword(stored, TSecretStore(other.Path() + "/secret.key")), "");
}

}  // namespace
}  // namespace qv
