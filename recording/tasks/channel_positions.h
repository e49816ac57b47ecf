#pragma once
// The user's channel positions as lines channel id "=" position, as the settings keep them.
// The manager and its task thread each hold a copy; the main thread replaces a copy while the
// task thread reads it, so every access takes the copy's own lock.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class TChannelPositions {
public:
  void Assign(const std::vector<std::string>& Lines);
  std::vector<std::string> Lines() const;
  // The position of the channel read as a number; 0 when it has none.
  double PositionOf(std::int32_t ChannelId) const;
  // Whether the channel has a line at all.
  bool Has(std::int32_t ChannelId) const;
  // The channel of the first line whose position text is exactly Position; 0 when none.
  std::int32_t ChannelOf(const std::string& Position) const;

private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace qv
