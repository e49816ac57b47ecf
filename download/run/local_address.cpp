/*
 * Asks the system for the host's name, resolves it to IPv4 addresses and returns one of them as
 * dotted text, or an empty string when either step fails.
 */
#include "download/run/local_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace qv {

std::string GetLocalIPList() {
  char host[65] = {};
  // Leaves the last byte of the zeroed buffer untouched, so even a cut-off name ends with a 0.
  if (gethostname(host, sizeof host - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0) return {};
  std::string address;
  for (const addrinfo* item = found; item; item = item->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(item->ai_addr);
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) address = text;
  }
  freeaddrinfo(found);
  return address;
}

}  // namespace qv
