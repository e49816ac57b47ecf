/*
 * Fills the grid data set at start. LoadColorSetDefinitions chooses one source of colour sets: the
 * brand pack's lines if there are any, else the file, which is read whole, decoded to UTF-8 and
 * split into lines. TakeUserGridSettings selects by ID among the sets already loaded, so it
 * belongs after the loading.
 */
#include "grid/colors/color_set_loading.h"

#include <stdexcept>

#include "foundation/files/path_utils.h"
#include "foundation/settings/user.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {

namespace {

constexpr std::int32_t ColorSetFileError = 281050001;

// Takes both LF and CRLF endings. Blank lines stay as empty strings, but a final line end adds
// none: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void LoadColorSetFile(TTVBrowserDataSet& dataSet, const std::string& folder) {
  WriteLog(LogPlain, "loading colorset definitions");
  const std::string withSlash = AddTrailingBackslash(folder);
  // Reading and parsing share this try, so a bad line is logged with the same error text as a
  // missing file.
  try {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(withSlash + ColorSetFileName);
    dataSet.LoadColorSets(TextLines(Win1252ToUtf8(std::string(bytes.begin(), bytes.end()))));
  } catch (const std::exception&) {
    WriteLog(LogError, GetErrorCodeText(ColorSetFileError) + " (" + withSlash + ColorSetFileName + ")");
  }
}

}  // namespace

void LoadColorSetDefinitions(TTVBrowserDataSet& DataSet, std::vector<std::string>& BrandPackLines,
                             const std::string& ProgramFolder, const TGetTextFunc& GetText) {
  if (!BrandPackLines.empty()) {
    DataSet.LoadColorSets(BrandPackLines, [](const std::string& line, const std::exception& error) {
      WriteLog(LogError, "colour set of the brand pack passed over (" + std::string(error.what()) + "): " + line);
    });
    BrandPackLines.clear();
    // Brand pack sets keep their own names, and the built-in set is not added here.
    return;
  }
  LoadColorSetFile(DataSet, ProgramFolder);
  if (DataSet.ColorSets().empty()) DataSet.ParseColorSet(BuiltInColorSetLine);
  if (!GetText) return;
  // The texts are numbered in step with the IDs: set 1 takes 114010821, set 21 takes 114010841.
  for (int id = 1; id <= NamedColorSetCount; ++id)
    DataSet.RenameColorSet(static_cast<std::uint8_t>(id), GetText(FirstColorSetNameText + id - 1));
}

void TakeUserGridSettings(TTVBrowserDataSet& DataSet, const TUser& User, const std::string& TimeFormat) {
  DataSet.SelectColorSet(User.ColorSetId);
  DataSet.DisplayOption = User.DisplayOption;
  DataSet.SetSoftMotion(User.SoftMotion);
  DataSet.TimeFormat = TimeFormat;
}

}  // namespace qv
