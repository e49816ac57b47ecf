/*
 * Seals short texts with libsodium's secretbox under a key kept in a file, and stores them as a
 * prefix followed by base64 of nonce and box. Protect makes the key file when there is none;
 * Unprotect never does, since a new key could not open an old text. Key file trouble raises from
 * Protect but gives nothing from Unprotect. Both load the key for each call and wipe it on return.
 */
#include "platform/secrets/secret_store.h"

#include "platform/core/file_descriptor.h"
#include "platform/core/paths.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qv {
namespace {

constexpr std::string_view Prefix = "qvsec1:";
// Stored texts depend on this variant and on the prefix; changing either makes them unreadable.
constexpr int Base64Variant = sodium_base64_VARIANT_ORIGINAL;

// The key in memory, wiped when it goes.
struct TKey {
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  // Leaves the bytes unset until LoadKey or the key generator fills them. Copying is barred so
  // that no second key is left in memory.
  TKey() = default;
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  ~TKey() { sodium_memzero(bytes, sizeof bytes); }
};

void EnsureSodium() {
  // Returns 1 when already started, so calling it before every use is fine.
  if (sodium_init() < 0) throw ESecretError("the cryptographic library could not start");
}

[[noreturn]] void Fail(const std::string& file, const std::string& reason) {
  throw ESecretError("secret key file " + file + ": " + reason);
}

std::string ErrnoText() { return std::strerror(errno); }

bool ReadAll(int fd, unsigned char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t got = read(fd, buffer, count);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file, so a file shorter than expected fails here.
    if (got <= 0) return false;
    buffer += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t put = write(fd, buffer, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    buffer += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

// False when the file does not exist; raises for any other reason it cannot serve as the key.
bool LoadKey(const std::string& file, TKey& key) {
  // With O_NOFOLLOW a symbolic link in the file's place fails with an error other than ENOENT, so
  // it raises and is not taken for a missing key.
  const TFileDescriptor fd(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return false;
    Fail(file, ErrnoText());
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file checked is the one read even if the
  // path changes meanwhile.
  if (fstat(fd.Get(), &info) != 0) Fail(file, ErrnoText());
  if (!S_ISREG(info.st_mode)) Fail(file, "not a regular file");
  if (info.st_uid != geteuid()) Fail(file, "owned by another user");
  // Mode 0600 passes; 0640 leaves the group's read bit and fails.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) Fail(file, "open to other users");
  if (info.st_size != static_cast<off_t>(sizeof key.bytes)) Fail(file, "wrong size");
  if (!ReadAll(fd.Get(), key.bytes, sizeof key.bytes)) Fail(file, "cannot be read");
  return true;
}

// Writes a new key beside the file and links it into place, so the key file appears whole or
// not at all; when another process got there first its key is kept.
void CreateKeyFile(const std::string& file) {
  const std::filesystem::path path(file);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) Fail(file, error.message());
  // In the same folder as the key file, because a hard link cannot cross file systems.
  std::string temporary = (path.parent_path() / ".secret-key-XXXXXX").string();
  const TFileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
  if (fd.Get() < 0) Fail(file, ErrnoText());
  TKey key;
  crypto_secretbox_keygen(key.bytes);
  // The bytes reach the disk before the name appears, so a crash does not leave a key file without
  // its key.
  const bool written = WriteAll(fd.Get(), key.bytes, sizeof key.bytes) && fsync(fd.Get()) == 0;
  // The calls below may change errno, so each step's value is kept for its own message.
  const int savedErrno = errno;
  // Unlike a rename, link does not replace an existing file; EEXIST means another process's key is
  // there.
  const bool linked = written && (link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST);
  const int linkErrno = errno;
  unlink(temporary.c_str());
  if (!written) {
    errno = savedErrno;
    Fail(file, ErrnoText());
  }
  if (!linked) {
    errno = linkErrno;
    Fail(file, ErrnoText());
  }
}

}  // namespace

TSecretStore::TSecretStore(std::string KeyFileName) : keyFileName_(std::move(KeyFileName)) {}

std::string TSecretStore::Protect(std::string_view Plain) const {
  EnsureSodium();
  TKey key;
  if (!LoadKey(keyFileName_, key)) {
    CreateKeyFile(keyFileName_);
    // Loads from the file rather than using the key just made, because another process's key may
    // have won.
    if (!LoadKey(keyFileName_, key)) Fail(keyFileName_, "vanished after it was made");
  }
  // Nonce, authentication tag, then the text: 24 + 16 + 10 = 50 bytes for ten characters, which is
  // 68 in base64 and 75 with the prefix.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + Plain.size());
  unsigned char* nonce = sealed.data();
  // Each text needs its own nonce under the shared key; a repeated one would expose both texts. It
  // also makes equal texts look different when stored.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(Plain.data()), Plain.size(), nonce, key.bytes);
  std::string text(sodium_base64_encoded_len(sealed.size(), Base64Variant), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), Base64Variant);
  // The encoded length includes the closing zero byte, which is cut off here.
  text.resize(std::strlen(text.c_str()));
  return std::string(Prefix) + text;
}

std::optional<std::string> TSecretStore::Unprotect(std::string_view Stored) const {
  if (!IsProtected(Stored)) return std::nullopt;
  EnsureSodium();
  const std::string_view text = Stored.substr(Prefix.size());
  std::vector<unsigned char> sealed(text.size());
  std::size_t sealedSize = 0;
  // No characters are ignored and no end pointer is given, so anything after the valid base64 is
  // an error too. The size check keeps the subtractions below from wrapping.
  if (sodium_base642bin(sealed.data(), sealed.size(), text.data(), text.size(), nullptr, &sealedSize, nullptr,
                        Base64Variant) != 0 ||
      sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  TKey key;
  try {
    if (!LoadKey(keyFileName_, key)) return std::nullopt;
  } catch (const ESecretError&) {
    return std::nullopt;
  }
  const unsigned char* nonce = sealed.data();
  const std::size_t boxSize = sealedSize - crypto_secretbox_NONCEBYTES;
  std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
  // Fails when the key is another one or any byte was altered. An empty text still opens, as an
  // empty string rather than nothing.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 boxSize, nonce, key.bytes) != 0)
    return std::nullopt;
  return plain;
}

bool TSecretStore::IsProtected(std::string_view Stored) { return Stored.starts_with(Prefix); }

std::string DefaultSecretKeyFileName() {
  const std::string folder = GetUserConfigFolder();
  // Without a configuration folder the name stays empty instead of becoming a path at the root.
  return folder.empty() ? std::string() : folder + "/quorvane/secret.key";
}

}  // namespace qv
