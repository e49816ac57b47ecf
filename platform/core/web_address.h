#pragma once
// Web addresses as the program takes them from data (source lists, link files, brand packs):
// which ones a browser or the download may be given, and a bare "www." one as the "http://"
// address it stands for.
#include <string>
#include <string_view>

namespace qv {

// Begins, in any letter case, with "http://" or "https://".
bool HasWebScheme(std::string_view address);
// Has a web scheme or begins, in any letter case, with "www.".
bool IsWebAddress(std::string_view address);
// A bare "www." address with "http://" before it; any other as it is.
std::string WithWebScheme(const std::string& address);

}  // namespace qv
