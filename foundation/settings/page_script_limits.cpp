/*
 * Finds the first script line whose place, size or font size is out of bounds. PageScriptFault
 * trims each line, SoundLine cuts it into property and value, and WithinLimits judges the number.
 * Lines of other forms, without "=" or with a value that is no number count as sound.
 */
#include "foundation/settings/page_script_limits.h"

#include <cstdlib>
#include <stdexcept>

#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Within the limits for the property, or a property without limits.
bool WithinLimits(const std::string& name, std::int32_t value) {
  // Widened first, because the absolute value of the lowest 32-bit integer does not fit in 32
  // bits.
  if (name == "x" || name == "y") return std::abs(static_cast<std::int64_t>(value)) <= MaxScriptExtent;
  if (name == "w" || name == "h") return value >= 0 && value <= MaxScriptExtent;
  if (name == "fontsize") return std::abs(static_cast<std::int64_t>(value)) <= MaxScriptFontSize;
  return true;
}

bool SoundLine(const std::string& line) {
  std::string property;
  if (line.starts_with("setwindow")) {
    const std::size_t dot = line.find('.');
    // "setwindow.w = 9000" leaves "w = 9000", and 9000 is above 4096, so the line is reported.
    property = dot == std::string::npos ? line : line.substr(dot + 1);
  } else if (line.starts_with(".")) {
    property = line.substr(1);
  } else {
    return true;
  }
  const std::size_t equals = property.find('=');
  if (equals == std::string::npos) return true;
  const std::string name = LowerCaseAscii(TrimBlanks(std::string_view(property).substr(0, equals)));
  try {
    return WithinLimits(name, StrToInt(TrimBlanks(std::string_view(property).substr(equals + 1))));
  } catch (const std::invalid_argument&) {
    return true;
  }
}

}  // namespace

std::string PageScriptFault(const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) {
    const std::string trimmed = TrimBlanks(line);
    if (!SoundLine(trimmed)) return trimmed;
  }
  return {};
}

}  // namespace qv
