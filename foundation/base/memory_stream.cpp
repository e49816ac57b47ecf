/*
 * Writes into the byte vector at the position, growing it as needed, and empties or hands over
 * that vector.
 */
#include "foundation/base/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace qv {

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  // Grows only by what passes the end: size 10, position 8 and count 5 give size 13.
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
  // The move takes only the bytes; Clear also resets position and limit.
  Clear();
  return bytes;
}

void TMemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
  limit_ = NoLimit;
}

}  // namespace qv
