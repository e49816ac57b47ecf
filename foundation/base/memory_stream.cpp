#include "foundation/base/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace qv {

void TMemoryStream::Seek(std::int64_t offset) {
  if (offset < 0 && static_cast<std::uint64_t>(-offset) > position_)
    position_ = 0;
  else
    position_ += static_cast<std::size_t>(offset);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  const std::size_t n = std::min(count, Remaining());
  if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::ReadBuffer(void* buffer, std::size_t count) {
  if (count > Remaining()) throw EReadError();
  Read(buffer, count);
}

std::string TMemoryStream::ReadString(std::size_t count) { return std::string(ReadView(count)); }

std::string_view TMemoryStream::ReadView(std::size_t count) {
  if (count > Remaining()) throw EReadError();
  if (count == 0) return {};
  const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + position_), count);
  position_ += count;
  return text;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
}

void TMemoryStream::CopyFrom(TMemoryStream& source, std::size_t count) {
  if (count > source.Remaining()) throw EReadError();
  Write(source.bytes_.data() + source.position_, count);
  source.position_ += count;
}

std::vector<std::uint8_t> TMemoryStream::ReleaseBytes() {
  std::vector<std::uint8_t> bytes = std::move(bytes_);
  Clear();
  return bytes;
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
  limit_ = NoLimit;
}

}  // namespace qv
