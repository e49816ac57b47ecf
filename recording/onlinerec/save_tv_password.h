#pragma once
// The account password as setup.xml keeps it ("AccountPassword"). It is written protected by
// the per-user secret store; an older file holds it in its earlier form: 36 filler characters
// and the password, enciphered with PC1 under the decimal text of the system volume's serial
// number. An empty password is stored as an empty value.
#include <cstdint>
#include <string>

#include "platform/core/code_page_bytes.h"
#include "platform/secrets/secret_store.h"

namespace qv {

// The stored form; raises ESecretError when the key cannot be had.
std::string StoreAccountPassword(const std::string& Plain, const TSecretStore& Store);
// The password of a stored form, either form; empty when it cannot be read back (the user
// enters it again).
std::string ReadAccountPassword(const std::string& Stored, const TSecretStore& Store);

// The key of the earlier form: the serial number of the volume that holds the system (here
// the file system of "/"), 0 when it cannot be read.
std::uint32_t GetSystemVolumeSerial();
TCodePageBytes LegacyPasswordKey();
inline constexpr std::size_t LegacyFillerLength = 36;

}  // namespace qv
