/*
 * Turns colour-set lines of ";"-separated "Key=Value" fields into ColorSets entries and renames
 * them by id. LoadColorSets hands each line to ParseColorSet, which picks single fields out with
 * FieldOf and appends the result.
 */
#include "shell/services/browser_data_set_standin.h"

#include <stdexcept>

#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"

namespace qv::standin {
namespace {

// The value of "Key=" among the ";"-separated fields; empty when missing.
std::string FieldOf(const std::string& Line, const std::string& Key) {
  std::size_t start = 0;
  while (start <= Line.size()) {
    std::size_t end = Line.find(';', start);
    if (end == std::string::npos) end = Line.size();
    const std::string field(Trim(std::string_view(Line).substr(start, end - start)));
    const std::size_t equals = field.find('=');
    if (equals != std::string::npos && Trim(std::string_view(field).substr(0, equals)) == Key) {
      return std::string(Trim(std::string_view(field).substr(equals + 1)));
    }
    // After the last field, end is Line.size(), so start becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return {};
}

}  // namespace

void TTVBrowserDataSet::LoadColorSets(const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) ParseColorSet(line);
}

bool TTVBrowserDataSet::ParseColorSet(const std::string& Line) {
  std::int32_t id = 0;
  try {
    id = StrToInt(FieldOf(Line, "ID"));
  } catch (const std::invalid_argument&) {
    return false;
  }
  if (id <= 0) return false;
  // An id already in the list is appended again, not replaced.
  ColorSets.push_back({id, FieldOf(Line, "Name"), Line});
  return true;
}

void TTVBrowserDataSet::RenameColorSet(std::int32_t Id, const std::string& Name) {
  for (TColorSet& set : ColorSets) {
    // Renames each entry with this id; its stored Line keeps the old text.
    if (set.Id == Id) set.Name = Name;
  }
}

}  // namespace qv::standin
