#pragma once
// Bytes in the Windows code page, apart in the type from the UTF-8 texts held in memory. Cipher
// keys and container passwords are such bytes: a text typed by a person or read from a UTF-8
// source becomes one only through FromText, so that it enciphers as the program's own does.
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

class ECodePageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TCodePageBytes {
public:
  TCodePageBytes() = default;
  // Bytes that are in the code page already (stored fields, built-in keys).
  static TCodePageBytes FromBytes(std::string bytes) { return TCodePageBytes(std::move(bytes)); }
  // A UTF-8 text; raises ECodePageError naming the first character the code page cannot hold.
  static TCodePageBytes FromText(std::string_view text);

  const std::string& Bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

private:
  explicit TCodePageBytes(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string bytes_;
};

}  // namespace qv
