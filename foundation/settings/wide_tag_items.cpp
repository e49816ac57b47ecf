/*
 * Walks and builds flat runs of tagged items and turns text lists into one stored text and back.
 * The reader moves forward over bytes it does not own, handing out payload views into them, and
 * stops for good at the first item cut short.
 */
#include "foundation/settings/wide_tag_items.h"

#include "foundation/base/stored_length.h"

namespace qv {

bool TWideTagItemReader::Next(TWideTagItem& item) {
  constexpr std::size_t HeaderSize = 6;
  if (truncated_ || pos_ >= content_.size()) return false;
  if (content_.size() - pos_ < HeaderSize) {
    truncated_ = true;
    return false;
  }
  std::int32_t length = 0;
  std::memcpy(&lastTag_, content_.data() + pos_, sizeof lastTag_);
  std::memcpy(&length, content_.data() + pos_ + 2, sizeof length);
  pos_ += HeaderSize;
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  // Compared with what remains rather than by adding to pos_, so a huge length cannot overflow;
  // the header check keeps the subtraction from going below zero.
  if (size > content_.size() - pos_) {
    truncated_ = true;
    return false;
  }
  item.Tag = lastTag_;
  item.Payload = content_.subspan(pos_, size);
  pos_ += size;
  return true;
}

void AppendWideTagItem(std::vector<std::uint8_t>& content, std::uint16_t tag, std::span<const std::uint8_t> payload) {
  // Runs before the first insert, so a throw leaves content unchanged.
  const std::int32_t length = StoredLength(payload.size(), "setting");
  std::uint8_t header[6];
  std::memcpy(header, &tag, sizeof tag);
  std::memcpy(header + 2, &length, sizeof length);
  content.insert(content.end(), header, header + sizeof header);
  content.insert(content.end(), payload.begin(), payload.end());
}

void AppendWideTagItem(std::vector<std::uint8_t>& content, std::uint16_t tag, std::string_view payload) {
  AppendWideTagItem(content, tag, std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace qv
