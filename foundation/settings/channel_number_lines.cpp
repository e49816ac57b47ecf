/*
 * Looks up and edits the number lines through a hash index from id part to line position.
 * Replacing or erasing lines moves positions, so both rebuild the index, while appending adds a
 * single entry.
 */
#include "foundation/settings/channel_number_lines.h"

#include <algorithm>

namespace qv {

std::string_view IdPart(std::string_view Line) { return Line.substr(0, Line.find('=')); }

std::string_view NumberPart(std::string_view Line) {
  const std::size_t equals = Line.find('=');
  return equals == std::string_view::npos ? std::string_view() : Line.substr(equals + 1);
}

TChannelNumberLines& TChannelNumberLines::operator=(std::vector<std::string> Lines) {
  lines_ = std::move(Lines);
  IndexLines();
  return *this;
}

void TChannelNumberLines::Clear() {
  lines_.clear();
  firstLineOf_.clear();
}

std::string_view TChannelNumberLines::NumberOf(std::int32_t ChannelId) const {
  // Ids are compared as text, so a line "05=4" does not answer for channel 5.
  const auto found = firstLineOf_.find(std::to_string(ChannelId));
  return found == firstLineOf_.end() ? std::string_view() : NumberPart(lines_[found->second]);
}

void TChannelNumberLines::Set(std::int32_t ChannelId, std::string_view Number) {
  std::string id = std::to_string(ChannelId);
  // A channel without a line so far, the usual case when a line-up is numbered, needs no pass.
  if (firstLineOf_.contains(id)) {
    std::erase_if(lines_, [&](const std::string& line) { return IdPart(line) == id; });
    IndexLines();
  }
  if (Number.empty()) return;
  lines_.push_back(id + "=" + std::string(Number));
  // No line of the id is left here, so the appended one is its first.
  firstLineOf_.emplace(std::move(id), lines_.size() - 1);
}

void TChannelNumberLines::IndexLines() {
  firstLineOf_.clear();
  // try_emplace keeps the entry already there, so of "5=1" and "5=3" the first stays.
  for (std::size_t i = 0; i < lines_.size(); ++i) firstLineOf_.try_emplace(std::string(IdPart(lines_[i])), i);
}

}  // namespace qv
