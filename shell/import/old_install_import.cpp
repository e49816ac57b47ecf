/*
 * Carries marks, settings and day files from an older installation into the user's own. Marks go
 * through the disk: the old store is saved under the own file names and Store then loads that
 * file. Settings are copied field by field in memory and not saved here. For day files only a list
 * of paths is made, and the copying is left to the caller.
 */
#include "shell/import/old_install_import.h"

#include <algorithm>
#include <filesystem>
#include <variant>

#include "foundation/settings/user.h"
#include "foundation/settings/user_setting_tags.h"
#include "recording/marks/remarks.h"

namespace qv {

namespace fs = std::filesystem;

const std::vector<std::uint16_t> ImportedSettingTags = {2,  3,  6,  11, 12, 14, 15,  16,  17,  21,  34,  35, 37,
                                                        38, 40, 41, 42, 43, 51, 52,  53,  54,  55,  61,  65, 67,
                                                        71, 89, 101, 110, 115, 118, 121, 123, 124, 125, 126};

bool HoldsMarks(const TRemarks& Store) {
  return Store.Favorites.GetCount() > 0 || Store.Reminders.GetCount() > 0 || Store.Recordings.GetCount() > 0;
}

bool ImportRemarks(TRemarks& Store, const std::string& OldFile, std::string& Error) {
  TRemarks old;
  if (!old.LoadFromFile(OldFile)) {
    Error = old.LastError;
    return false;
  }
  // The own names are set only after a full load, so a damaged old file never reaches the Save
  // that replaces the user's file.
  old.FileName = Store.FileName;
  old.BackupFileName = Store.BackupFileName;
  if (!old.Save()) {
    Error = old.LastError;
    return false;
  }
  if (!Store.Load()) {
    Error = Store.LastError;
    return false;
  }
  return true;
}

bool ImportSettings(TUser& Settings, const std::string& OldFile) {
  TUser old;
  old.SecretKeyFileName = Settings.SecretKeyFileName;
  old.FileName = OldFile;
  if (!old.Load()) return false;
  for (const TUserSettingTag& entry : UserSettingTags()) {
    if (std::ranges::find(ImportedSettingTags, entry.Tag) == ImportedSettingTags.end()) continue;
    std::visit([&](const auto& setting) { Settings.*setting.Field = old.*setting.Field; }, entry.Setting);
  }
  return true;
}

std::vector<std::string> MissingDayFiles(const std::string& OldFolder, const std::string& DataFolder) {
  std::vector<std::string> missing;
  std::error_code error;
  for (fs::directory_iterator it(OldFolder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    if (!fs::is_regular_file(it->symlink_status(statusError))) continue;
    // Only the name counts: a file of the same name is left out even when its content differs.
    if (!fs::exists(fs::path(DataFolder) / it->path().filename(), statusError)) missing.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting gives callers a fixed order.
  std::ranges::sort(missing);
  return missing;
}

}  // namespace qv
