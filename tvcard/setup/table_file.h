#pragma once
// What channels.dat and names.dat share: lines in the Windows code page ending in CR LF,
// written through the safe replacement.
#include <string>
#include <string_view>

namespace qv {

// Appends the UTF-8 text in the code page, with its line end.
void AppendTableLine(std::string& bytes, std::string_view line);
bool SaveTableFile(const std::string& path, const std::string& bytes);

}  // namespace qv
