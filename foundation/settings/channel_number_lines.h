#pragma once
// The user's channel numbers: one line per numbered channel, its id in decimal, "=" and the
// number as typed. The channel lists ask for the number of every channel they show on each
// rebuild, so the first line of each id part is kept by id part and found at once; every change
// of the lines goes through here and keeps that in step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

// The text before the first "=" (all of a line without one).
std::string_view IdPart(std::string_view Line);
// The text after the first "="; empty when there is none.
std::string_view NumberPart(std::string_view Line);

class TChannelNumberLines {
public:
  const std::vector<std::string>& Lines() const { return lines_; }
  // Replaces the lines as they are, duplicates and lines without "=" included.
  TChannelNumberLines& operator=(std::vector<std::string> Lines);
  void Clear();
  // The number part of the first line whose id part is ChannelId in decimal; empty when none.
  std::string_view NumberOf(std::int32_t ChannelId) const;
  // Removes every line of ChannelId, then appends its line with Number unless Number is empty.
  void Set(std::int32_t ChannelId, std::string_view Number);

  friend bool operator==(const TChannelNumberLines&, const TChannelNumberLines&) = default;

private:
  void IndexLines();

  std::vector<std::string> lines_;
  std::unordered_map<std::string, std::size_t> firstLineOf_;  // id part -> its first line
};

}  // namespace qv
