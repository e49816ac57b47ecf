#include "platform/com/remote/com_bus_names.h"

namespace qv {
namespace {

// The class id's hex digits alone, valid in bus names and paths alike.
std::string ClassDigits(REFCLSID clsid) {
  std::string digits = "C";
  for (const char c : GuidToString(clsid)) {
    if (c != '{' && c != '}' && c != '-') digits += c;
  }
  return digits;
}

}  // namespace

std::string ClassBusName(REFCLSID clsid) { return "net.ostrel.Quorvane.Com." + ClassDigits(clsid); }

std::string ClassObjectPath(REFCLSID clsid) { return "/Class/" + ClassDigits(clsid); }

std::string ObjectPath(std::uint64_t number) { return "/Object/" + std::to_string(number); }

}  // namespace qv
