#pragma once
// Items of the stored record forms: a 1-byte tag, a signed 32-bit little-endian payload length
// and the payload. Numbers are stored as their little-endian bytes, texts as their
// Windows-1252 bytes without terminator, pictures in the long-name picture stream form.
// Readers take at most a field's width of a payload, so newer writers may widen a field.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/graphics/ext_picture.h"
#include "foundation/base/memory_stream.h"

namespace qv {

static_assert(std::endian::native == std::endian::little, "stored numbers are copied as little-endian bytes");

constexpr std::size_t ItemHeaderSize = 5;

struct TItemHeader {
  std::uint8_t tag = 0;
  std::int32_t length = 0;
};

// False when fewer than five bytes remain. Inline: records are read by the hundred thousand.
inline bool ReadItemHeader(TMemoryStream& stream, TItemHeader& header) {
  if (stream.Remaining() < ItemHeaderSize) return false;
  header.tag = stream.ReadValue<std::uint8_t>();
  header.length = stream.ReadValue<std::int32_t>();
  return true;
}

// At most the field's width of the payload goes into the field's low-order bytes (a shorter
// payload leaves the high-order bytes as they were); the rest of the payload is passed over.
template <class T>
  requires std::is_arithmetic_v<T>
void ReadItemPayload(TMemoryStream& stream, std::int32_t length, T& field) {
  const std::size_t taken = std::min(static_cast<std::size_t>(length), sizeof field);
  std::uint8_t bytes[sizeof field];
  std::memcpy(bytes, &field, sizeof field);
  stream.Read(bytes, taken);
  std::memcpy(&field, bytes, sizeof field);
  stream.Seek(static_cast<std::int64_t>(length) - static_cast<std::int64_t>(taken));
}
// The payload's bytes (fewer when the stream ends first) as UTF-8.
void ReadItemPayload(TMemoryStream& stream, std::int32_t length, std::string& field);
// Exactly length bytes read as one long-name picture stream, within the limit of channel logos
// and broadcast pictures; raises EReadError when the stream holds fewer.
void ReadItemPayload(TMemoryStream& stream, std::int32_t length, std::unique_ptr<TExtPicture>& field);

// std::length_error, with nothing written, for a length that does not fit the field.
void WriteItemHeader(TMemoryStream& stream, std::uint8_t tag, std::size_t length);
template <class T>
  requires std::is_arithmetic_v<T>
void WriteItem(TMemoryStream& stream, std::uint8_t tag, T value) {
  WriteItemHeader(stream, tag, sizeof value);
  stream.WriteValue(value);
}
void WriteItem(TMemoryStream& stream, std::uint8_t tag, const std::string& text);
void WriteItem(TMemoryStream& stream, std::uint8_t tag, const std::unique_ptr<TExtPicture>& picture);

// A field that holds something worth writing: not 0, not empty, not missing.
template <class T>
  requires std::is_arithmetic_v<T>
bool HasValue(T value) {
  return value != 0;
}
inline bool HasValue(const std::string& text) { return !text.empty(); }
inline bool HasValue(const std::unique_ptr<TExtPicture>& picture) { return picture != nullptr; }

// An own copy of a picture with its file name, or none when the source has none.
void CopyPicture(const std::unique_ptr<TExtPicture>& source, std::unique_ptr<TExtPicture>& target);

}  // namespace qv
