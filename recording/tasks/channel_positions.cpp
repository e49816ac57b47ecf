/*
 * Answers each question by scanning the stored lines from the top, so the first matching line
 * wins. Every public method takes the lock once, while the helpers take none, because a std::mutex
 * must not be locked twice by one thread.
 */
#include "recording/tasks/channel_positions.h"

#include <optional>
#include <stdexcept>

#include "foundation/base/number_utils.h"
#include "foundation/base/str_to_int.h"

namespace qv {
namespace {

std::string NameOf(const std::string& Line) { return Line.substr(0, Line.find('=')); }

std::optional<std::string> ValueOf(const std::vector<std::string>& Lines, const std::string& Name) {
  for (const std::string& line : Lines) {
    const auto equals = line.find('=');
    // The whole text before the "=" must match: in "112=5" the name "11" is not found.
    if (equals != std::string::npos && line.compare(0, equals, Name) == 0) return line.substr(equals + 1);
  }
  return std::nullopt;
}

double PositionNumber(const std::string& Text) {
  double value = 0;
  return TryStrToFloat(Text, value) ? value : 0;
}

std::int32_t ChannelNumber(const std::string& Text) {
  try {
    return StrToInt(Text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace

void TChannelPositions::Assign(const std::vector<std::string>& Lines) {
  const std::lock_guard guard(lock_);
  lines_ = Lines;
}

std::vector<std::string> TChannelPositions::Lines() const {
  const std::lock_guard guard(lock_);
  // Returns a copy, which the caller can walk after the lock is gone.
  return lines_;
}

bool TChannelPositions::Has(std::int32_t ChannelId) const {
  const std::lock_guard guard(lock_);
  return ValueOf(lines_, std::to_string(ChannelId)).has_value();
}

double TChannelPositions::PositionOf(std::int32_t ChannelId) const {
  const std::lock_guard guard(lock_);
  const std::optional<std::string> value = ValueOf(lines_, std::to_string(ChannelId));
  // A 0 can also come from a stored 0 or from unreadable text; Has tells a missing line apart.
  return value ? PositionNumber(*value) : 0;
}

std::int32_t TChannelPositions::ChannelOf(const std::string& Position) const {
  const std::lock_guard guard(lock_);
  for (const std::string& line : lines_) {
    const auto equals = line.find('=');
    if (equals != std::string::npos && line.compare(equals + 1, std::string::npos, Position) == 0)
      return ChannelNumber(NameOf(line));
  }
  return 0;
}

}  // namespace qv
