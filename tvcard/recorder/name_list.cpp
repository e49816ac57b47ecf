/*
 * Reads a text file line by line into a map from id to UTF-8 name and answers lookups from it.
 */
#include "tvcard/recorder/name_list.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {

void NameList::Load(const std::string& path) {
  names_.clear();
  const std::optional<std::string> text = TryReadWholeFileText(path);
  if (!text) return;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t lineEnd = rest.find('\n');
    // Without a line break lineEnd is npos, and substr takes all that is left.
    std::string_view line = rest.substr(0, lineEnd);
    rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, MaxPiece);

    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + blank, id);
    // The number must fill the whole part before the blank: "12 ZDF" is read, "12x ZDF" ends the
    // reading, as does a line that begins with a blank.
    if (error != std::errc() || end != line.data() + blank) return;
    names_[id] = Win1252ToUtf8(line.substr(blank + 1));
  }
}

std::string NameList::Name(std::int32_t id) const {
  const auto found = names_.find(id);
  return found == names_.end() ? std::string() : found->second;
}

}  // namespace qv
