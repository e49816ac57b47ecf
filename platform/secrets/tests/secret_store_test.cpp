/*
 * Runs the secret store against real key files in a temporary folder made for each test: the round
 * trip, the key file's mode and size, and the refusals. Refused input shows as nullopt from
 * Unprotect, while Protect throws when the key file is open to others.
 */
#include "platform/secrets/secret_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace qv {
namespace {

namespace fs = std::filesystem;

class SecretStoreTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "qv-secrets-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    // "sub" is not created here, so the first Protect has to make the folder as well as the key.
    keyFile_ = (folder_ / "sub" / "secret.key").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  std::string keyFile_;
};

TEST_F(SecretStoreTest, ProtectsAndUnprotectsWithAKeyFileOnlyTheUserCanRead) {
  const TSecretStore store(keyFile_);
  for (const std::string plain : {"", "geheim", "Passwört mit Blanks "}) {
    const std::string stored = store.Protect(plain);
    EXPECT_TRUE(TSecretStore::IsProtected(stored));
    // find("") matches at position 0 of any string, so the empty text is exempt from this check.
    EXPECT_TRUE(plain.empty() || stored.find(plain) == std::string::npos);
    EXPECT_EQ(store.Unprotect(stored), plain);
  }
  struct stat info {};
  ASSERT_EQ(stat(keyFile_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  // Only the key file stays behind, no temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "sub"), fs::directory_iterator()), 1);
}

TEST_F(SecretStoreTest, EachProtectionUsesAFreshNonceAndTheSameKeyAcrossStores) {
  const std::string first = TSecretStore(keyFile_).Protect("pw");
  const std::string second = TSecretStore(keyFile_).Protect("pw");
  EXPECT_NE(first, second);
  EXPECT_EQ(TSecretStore(keyFile_).Unprotect(first), "pw");
}

TEST_F(SecretStoreTest, AlteredDamagedOrForeignFormsAreRejected) {
  const TSecretStore store(keyFile_);
  const std::string stored = store.Protect("geheim");
  std::string tampered = stored;
  char& middle = tampered[tampered.size() / 2];
  // The new character must differ from the old one: an 'A' becomes 'B', anything else becomes 'A'.
  middle = middle == 'A' ? 'B' : 'A';
  EXPECT_EQ(store.Unprotect(tampered), std::nullopt);
  // 20 characters keep the 7 of "qvsec1:" and 13 of the base64, so the prefix still matches but
  // the content is cut short.
  EXPECT_EQ(store.Unprotect(stored.substr(0, 20)), std::nullopt);
  EXPECT_EQ(store.Unprotect("qvsec1:not base64!"), std::nullopt);
  // Nothing has made other.key, so this is the case of a missing key file.
  EXPECT_EQ(TSecretStore((folder_ / "other.key").string()).Unprotect(stored), std::nullopt);
  EXPECT_FALSE(TSecretStore::IsProtected("plain old password"));
  EXPECT_EQ(store.Unprotect("plain old password"), std::nullopt);
}

TEST_F(SecretStoreTest, AKeyFileOpenToOthersIsRefused) {
  const TSecretStore store(keyFile_);
  const std::string stored = store.Protect("geheim");
  // 0640 adds only read access for the group, which is already enough for a refusal.
  ASSERT_EQ(chmod(keyFile_.c_str(), 0640), 0);
  EXPECT_THROW(store.Protect("x"), ESecretError);
  EXPECT_EQ(store.Unprotect(stored), std::nullopt);
}

TEST_F(SecretStoreTest, TheDefaultKeyFileLiesInTheRedirectedConfigFolder) {
  setenv("QUORVANE_CONFIG_HOME", folder_.c_str(), 1);
  EXPECT_EQ(DefaultSecretKeyFileName(), (folder_ / "quorvane" / "secret.key").string());
  unsetenv("QUORVANE_CONFIG_HOME");
}

}  // namespace
}  // namespace qv
