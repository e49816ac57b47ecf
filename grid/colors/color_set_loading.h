#pragma once
// How the start sequence fills the shared grid data set: the colour sets of the brand pack or
// of colorsets.dat in the program folder (the built-in set when none loads), their names from
// the language texts, and the user's choices.
#include <functional>
#include <string>
#include <vector>

#include "grid/colors/browser_data_set.h"

namespace qv {

class TUser;

inline constexpr char ColorSetFileName[] = "colorsets.dat";
// Language texts of the names of sets 1 to 21.
constexpr std::int32_t FirstColorSetNameText = 114010821;
constexpr int NamedColorSetCount = 21;
// Language text of the start-time format.
constexpr std::int32_t TimeFormatText = 114010010;

using TGetTextFunc = std::function<std::string(std::int32_t Id)>;

// The brand pack's lines when it has any (then emptied; a line that does not convert is logged
// and passed over, the pack being downloaded), else colorsets.dat (Windows-1252 text) with the
// names from GetText: a file that does not read or a line that does not convert is logged and
// ends the loading, the sets before staying. The built-in set when none is loaded from the file.
void LoadColorSetDefinitions(TTVBrowserDataSet& DataSet, std::vector<std::string>& BrandPackLines,
                             const std::string& ProgramFolder, const TGetTextFunc& GetText);

// The user's colour set, display option and soft motion, and the time format text.
void TakeUserGridSettings(TTVBrowserDataSet& DataSet, const TUser& User, const std::string& TimeFormat);

}  // namespace qv
