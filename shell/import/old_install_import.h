#pragma once
// Taking over what an older installation left: its marks, a chosen part of its settings and
// the day files the own data folder lacks. The user's own files are replaced only by what was
// read in full.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class TRemarks;
class TUser;

// The config.dat tags the import takes over; every other setting stays.
extern const std::vector<std::uint16_t> ImportedSettingTags;

// True when the store holds any mark: favourites, reminders or recordings.
bool HoldsMarks(const TRemarks& Store);

// Reads the old remarks.dat into a store of its own; only when it loaded in full are its marks
// saved as the store's file (the present one becomes the backup) and loaded into Store. Error
// names a failure.
bool ImportRemarks(TRemarks& Store, const std::string& OldFile, std::string& Error);

// Loads the old config.dat (without backup) and gives Settings the values of
// ImportedSettingTags; false, and Settings unchanged, when it did not load.
bool ImportSettings(TUser& Settings, const std::string& OldFile);

// The files of the old folder that the data folder does not hold yet: every file, not only the
// day files, so that the folder comes over as the old installation kept it; sub-folders stay.
std::vector<std::string> MissingDayFiles(const std::string& OldFolder, const std::string& DataFolder);

}  // namespace qv
