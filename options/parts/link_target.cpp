#include "options/parts/link_target.h"

namespace qv {

std::string LinkTarget(const std::string& Address) {
  return Address.starts_with("www.") ? "http://" + Address : Address;
}

}  // namespace qv
