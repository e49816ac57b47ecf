/*
 * Holds the channel map in memory and moves it to and from channels.dat. Save turns the entries
 * into lines of three fields and hands the whole text to SaveTableFile. Load reads the file in one
 * go and lets TFieldReader walk through it until only white space is left. A load is all or
 * nothing: one bad field empties the table.
 */
#include "tvcard/setup/channel_table.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "tvcard/setup/table_file.h"

namespace qv {
namespace {

// Reads the file's fields the way a formatted reader does: white space (blanks and line ends
// alike) before each field, a field ends where its kind of character ends.
class TFieldReader {
public:
  explicit TFieldReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  // A token that is too long has already been stepped over when nullopt comes back, so the caller
  // has to give up, not read on.
  std::optional<std::string_view> Token(std::size_t maxLength) {
    SkipSpace();
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    const std::size_t length = at_ - start;
    if (length == 0 || length > maxLength) return std::nullopt;
    return text_.substr(start, length);
  }
  std::optional<std::int32_t> Number() {
    SkipSpace();
    std::size_t start = at_;
    // A leading plus is allowed as the formatted reader allows it; from_chars takes a minus only.
    if (start < text_.size() && text_[start] == '+') ++start;
    std::int32_t value = 0;
    const auto [end, error] =
        std::from_chars(text_.data() + start, text_.data() + text_.size(), value);
    // from_chars would read "+-5" as -5; the second test turns that away. A lone plus at the end
    // already fails on the error, so text_[start] is not read there.
    if (error != std::errc() || (start > at_ && text_[start] == '-')) return std::nullopt;
    at_ = static_cast<std::size_t>(end - text_.data());
    return value;
  }

private:
 static bool IsSpace(char c) {
   return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
 }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into entries_, so it holds only until the next Add or Load.
const TChannelTableEntry* CChannelTable::Find(const std::string& kanum) const {
  for (const TChannelTableEntry& entry : entries_) {
    if (entry.Kanum == kanum) return &entry;
  }
  return nullptr;
}

bool CChannelTable::Save(const std::string& path) const {
  std::string bytes;
  for (const TChannelTableEntry& entry : entries_) {
    AppendTableLine(bytes, entry.Kanum + " " + std::to_string(entry.DeviceType) + " " +
                               std::to_string(entry.ChannelId));
  }
  return SaveTableFile(path, bytes);
}

bool CChannelTable::Load(const std::string& path) {
  entries_.clear();
  const std::optional<std::string> text = TryReadWholeFileText(path);
  if (!text) return false;
  TFieldReader reader(*text);
  while (!reader.AtEnd()) {
    // Once a field fails, the later ones are skipped and channelId stays empty, so one test covers
    // all three. The length limit counts the file's bytes, before the conversion to UTF-8.
    const auto kanum = reader.Token(MaxKanumLength);
    const auto deviceType = kanum ? reader.Number() : std::nullopt;
    const auto channelId = deviceType ? reader.Number() : std::nullopt;
    if (!channelId) {
      entries_.clear();
      return false;
    }
    entries_.push_back({Win1252ToUtf8(*kanum), *deviceType, *channelId});
  }
  return true;
}

}  // namespace qv
