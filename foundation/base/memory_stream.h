#pragma once
// A growable byte buffer with a read/write position: the stream that records, pictures and
// data files are read from and written to.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace qv {

// Raised when a stream holds fewer bytes than a read that must be complete asks for.
class EReadError : public std::runtime_error {
public:
  EReadError() : std::runtime_error("Stream read error") {}
};

class TMemoryStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  // A position past the end is allowed; reads there give nothing and writes fill the gap with 0.
  void SetPosition(std::size_t position) { position_ = position; }
  std::size_t Remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }
  // Moves by offset from the current position, never before the start.
  void Seek(std::int64_t offset);

  // Reads up to count bytes and returns how many there were.
  std::size_t Read(void* buffer, std::size_t count);
  // Reads exactly count bytes or raises EReadError (reading nothing).
  void ReadBuffer(void* buffer, std::size_t count);
  // Reads exactly count bytes as a text, or raises EReadError.
  std::string ReadString(std::size_t count);
  template <class T>
    requires std::is_trivially_copyable_v<T>
  T ReadValue() {
    T value;
    ReadBuffer(&value, sizeof value);
    return value;
  }

  void Write(const void* buffer, std::size_t count);
  void Write(std::span<const std::uint8_t> bytes) { Write(bytes.data(), bytes.size()); }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void WriteValue(const T& value) {
    Write(&value, sizeof value);
  }
  // Copies count bytes from source's position into this stream, or raises EReadError.
  void CopyFrom(TMemoryStream& source, std::size_t count);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Clear();

private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace qv
