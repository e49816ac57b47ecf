#pragma once
// Choosing a data server by its weight for the current hour, and reading a server's mask
// lines: up to five "{mask}" fields, then the base URL from which the index files that match
// one of the masks are requested.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/connection.h"

namespace qv {

using TServerList = std::vector<std::unique_ptr<TConnection>>;

// 1 + the weights of the untried servers for the hour: the range of the random draw.
int ServerChoiceTotal(const TServerList& Servers, int Hour);
// The untried server whose weight span holds R (1..Total); the first untried server when R
// falls on none; -1 when every server was tried.
int PickServer(const TServerList& Servers, int Hour, int R);

struct TMaskLine {
  std::array<std::string, 5> Fields;  // the first one "*.*" when empty
  std::string BaseURL;
};

// Fields are cut from the left, each from the first "{" to the first "}" of what is left; the
// trimmed rest is the base URL.
TMaskLine CutMaskLine(std::string_view Line);
// The name matches the first field or a non-empty further one; "*", "?" and "[...]" sets,
// letters without regard to case.
bool MaskLineAdmits(const TMaskLine& Line, const std::string& Name);

}  // namespace qv
