#pragma once
// The target a page's link label opens for an address from the brand pack: a bare "www."
// address is a web page.
#include <string>

namespace qv {

std::string LinkTarget(const std::string& Address);

}  // namespace qv
