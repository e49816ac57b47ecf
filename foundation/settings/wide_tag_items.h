#pragma once
// Items of the settings file and of the downloaded index files, after a leading version byte:
// a 2-byte unsigned tag, a signed 32-bit payload length (0 or less: no payload) and the payload,
// both numbers little-endian.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qv {

static_assert(std::endian::native == std::endian::little, "stored numbers are copied as little-endian bytes");

struct TWideTagItem {
  std::uint16_t Tag = 0;
  std::span<const std::uint8_t> Payload;
};

class TWideTagItemReader {
public:
  // Reads the items of content from offset on.
  TWideTagItemReader(std::span<const std::uint8_t> content, std::size_t offset) : content_(content), pos_(offset) {}

  // The next item; false at the end of the content, and also when an item is cut short, which
  // Truncated() then tells.
  bool Next(TWideTagItem& item);
  bool Truncated() const { return truncated_; }
  // The tag of the last item header read (0 before the first).
  std::uint16_t LastTag() const { return lastTag_; }

private:
  std::span<const std::uint8_t> content_;
  std::size_t pos_;
  bool truncated_ = false;
  std::uint16_t lastTag_ = 0;
};

// The first bytes of payload, at most the field's width, go into the field's low-order bytes; a
// shorter payload leaves the high-order bytes as they were.
template <class T>
  requires std::is_arithmetic_v<T>
void TakeLowBytes(std::span<const std::uint8_t> payload, T& field) {
  if (payload.empty()) return;
  std::memcpy(&field, payload.data(), payload.size() < sizeof field ? payload.size() : sizeof field);
}

inline std::string_view PayloadText(std::span<const std::uint8_t> payload) {
  return {reinterpret_cast<const char*>(payload.data()), payload.size()};
}

// std::length_error, with nothing appended, for a payload whose length does not fit its field.
void AppendWideTagItem(std::vector<std::uint8_t>& content, std::uint16_t tag, std::span<const std::uint8_t> payload);
void AppendWideTagItem(std::vector<std::uint8_t>& content, std::uint16_t tag, std::string_view payload);
template <class T>
  requires std::is_arithmetic_v<T>
void AppendWideTagValue(std::vector<std::uint8_t>& content, std::uint16_t tag, T value) {
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  AppendWideTagItem(content, tag, std::span<const std::uint8_t>(bytes, sizeof bytes));
}

// Text lists in stored form: each line followed by CR LF; read back split at CR, LF or CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace qv
