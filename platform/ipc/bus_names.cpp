/*
 * Builds the bus name and object path of a window from its class and title, escaping both the same
 * way.
 */
#include "platform/ipc/bus_names.h"

namespace qv {

namespace {

std::string Escaped(const std::string& text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9')) {
      out += c;
    } else {
      out += '_';
      // The underscore is escaped too, as "_5F", so "a b" ("a_20b") and "a_20b" ("a_5F20b") stay
      // apart.
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

}  // namespace

TWindowBusAddress WindowBusAddress(const std::string& windowClass, const std::string& title) {
  // The letter in front keeps the part valid when the text is empty or starts with a digit.
  const std::string cls = "c" + Escaped(windowClass);
  const std::string name = "t" + Escaped(title);
  return {"net.ostrel.Window." + cls + "." + name, "/Window/" + cls + "/" + name};
}

}  // namespace qv
