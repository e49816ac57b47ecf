#pragma once
// Secrets at rest (proxy and online-service passwords): protected with a per-user random key
// that lives in a file only the user may read, so a stored settings file never holds them in
// the clear. The protected form is printable text, "qvsec1:" followed by the base64 of a random
// nonce and the authenticated ciphertext, so it fits any text field of a stored file.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

// The key cannot be had or made; the text names the file and the reason, never a secret.
class ESecretError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TSecretStore {
public:
  // The key file: 32 random bytes, mode 0600, owned by the user. It is made on the first
  // Protect when missing (atomically, so two processes end up with one key).
  explicit TSecretStore(std::string KeyFileName);

  const std::string& KeyFileName() const { return keyFileName_; }

  // The protected form of Plain; a fresh nonce each call. Raises ESecretError when the key file
  // cannot be read or made, or is open to other users.
  std::string Protect(std::string_view Plain) const;
  // The secret of a protected form; nothing when the form is damaged or altered, was made with
  // another key, or the key file is missing or open to other users.
  std::optional<std::string> Unprotect(std::string_view Stored) const;

  // Whether Stored is in the protected form (older files hold plain values).
  static bool IsProtected(std::string_view Stored);

private:
  std::string keyFileName_;
};

// The user's key file in the per-user config folder (platform/core/paths, which tests redirect).
std::string DefaultSecretKeyFileName();

}  // namespace qv
