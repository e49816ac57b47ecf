/*
 * Draws an untried server in proportion to its weight for the hour. ServerChoiceTotal gives the
 * range of the draw and PickServer walks the same weights in list order, so both need the same
 * hour and unchanged Tried marks.
 */
#include "download/run/server_choice.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {
namespace {

std::int64_t Weight(const TConnection& server, int hour) {
  return std::max<std::int64_t>(0, server.HourWeights[static_cast<std::size_t>(std::clamp(hour, 0, 23))]);
}

}  // namespace

int ServerChoiceTotal(const TServerList& Servers, int Hour) {
  // Starting at 1 leaves a range to draw from even when all weights are 0.
  std::int64_t total = 1;
  for (const auto& server : Servers)
    if (!server->Tried) total += Weight(*server, Hour);
  return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

// With weights 5 and 1 the total is 7: 1 to 5 pick the first server, 6 the second, and 7 lies past
// both, so the first untried one is returned.
int PickServer(const TServerList& Servers, int Hour, int R) {
  std::int64_t sum = 0;
  int firstUntried = -1;
  for (std::size_t i = 0; i < Servers.size(); ++i) {
    const TConnection& server = *Servers[i];
    if (server.Tried) continue;
    if (firstUntried < 0) firstUntried = static_cast<int>(i);
    const std::int64_t weight = Weight(server, Hour);
    // A server of weight 0 is never chosen by the walk.
    if (weight > 0 && sum < R && R <= sum + weight) return static_cast<int>(i);
    sum += weight;
  }
  return firstUntried;
}

}  // namespace qv
