#pragma once
// A growable byte buffer with a read/write position: the stream that records, pictures and
// data files are read from and written to.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
  std::size_t Remaining() const { return position_ < End() ? End() - position_ : 0; }
  // Reads see the stream as ending count bytes after the position (or at its real end, when that
  // comes first) until Unlimit, so a part of it can be read in place as if it were a stream of
  // its own. Writes and Size are not limited.
  void LimitTo(std::size_t count) { limit_ = position_ + std::min(count, Remaining()); }
  void Unlimit() { limit_ = NoLimit; }
  // Moves by offset from the current position, never before the start.
  void Seek(std::int64_t offset) {
    if (offset < 0 && static_cast<std::uint64_t>(-offset) > position_)
      position_ = 0;
    else
      position_ += static_cast<std::size_t>(offset);
  }

  // The reads are inline: a day file's records are read a few bytes at a time, by the
  // hundred thousand for a week.
  // Reads up to count bytes and returns how many there were.
  std::size_t Read(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, Remaining());
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  // Reads exactly count bytes or raises EReadError (reading nothing).
  void ReadBuffer(void* buffer, std::size_t count) {
    if (count > Remaining()) throw EReadError();
    Read(buffer, count);
  }
  // Reads exactly count bytes as a text, or raises EReadError.
  std::string ReadString(std::size_t count) { return std::string(ReadView(count)); }
  // The same bytes in place, valid until the stream is written to or freed.
  std::string_view ReadView(std::size_t count) {
    if (count > Remaining()) throw EReadError();
    if (count == 0) return {};
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + position_), count);
    position_ += count;
    return text;
  }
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
  // Hands the bytes over, their room included, and leaves the stream empty.
  std::vector<std::uint8_t> ReleaseBytes();
  void Clear();

private:
  static constexpr std::size_t NoLimit = static_cast<std::size_t>(-1);
  std::size_t End() const { return std::min(limit_, bytes_.size()); }

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::size_t limit_ = NoLimit;
};

}  // namespace qv
