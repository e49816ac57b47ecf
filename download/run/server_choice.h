#pragma once
// Choosing a data server by its weight for the current hour. Whatever weights a stored brand
// pack holds, the draw stays in range: a negative weight counts as 0 and the sums cannot
// overflow.
#include <memory>
#include <vector>

#include "download/inventory/mask_line.h"
#include "foundation/base/connection.h"

namespace qv {

using TServerList = std::vector<std::unique_ptr<TConnection>>;

// 1 + the weights of the untried servers for the hour, at most the largest int: the range of
// the random draw.
int ServerChoiceTotal(const TServerList& Servers, int Hour);
// The untried server whose weight span holds R (1..Total); the first untried server when R
// falls on none; -1 when every server was tried.
int PickServer(const TServerList& Servers, int Hour, int R);

}  // namespace qv
