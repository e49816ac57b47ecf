/*
 * Turns the account password into its stored form and back. Reading accepts two forms and tells
 * them apart by the secret store's own mark.
 */
#include "recording/onlinerec/save_tv_password.h"

#include <sys/statvfs.h>

#include <optional>

#include "foundation/codecs/pc1.h"
#include "platform/core/text.h"

namespace qv {

std::string StoreAccountPassword(const std::string& Plain, const TSecretStore& Store) {
  return Plain.empty() ? std::string() : Store.Protect(Plain);
}

std::string ReadAccountPassword(const std::string& Stored, const TSecretStore& Store) {
  if (Stored.empty()) return {};
  if (TSecretStore::IsProtected(Stored)) return Store.Unprotect(Stored).value_or(std::string());
  const std::string bytes = PC1DecryptString(Stored, LegacyPasswordKey());
  // The filler is cut off after deciphering: 42 bytes leave a password of 6, while 36 or fewer
  // hold none and give an empty result.
  return bytes.size() <= LegacyFillerLength ? std::string() : Win1252ToUtf8(bytes.substr(LegacyFillerLength));
}

std::uint32_t GetSystemVolumeSerial() {
  struct statvfs volume {};
  if (statvfs("/", &volume) != 0) return 0;
  return static_cast<std::uint32_t>(volume.f_fsid);
}

TCodePageBytes LegacyPasswordKey() { return TCodePageBytes::FromText(std::to_string(GetSystemVolumeSerial())); }

}  // namespace qv
