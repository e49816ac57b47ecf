/*
 * Walks a folder tree depth first and reports files by name, ignoring case. A folder goes to
 * OnFolder before its entries are read; then each entry is entered, reported or passed over, and
 * OnEntry follows. A false from either handler ends the walk through all levels, while a folder
 * that cannot be opened just counts as empty.
 */
#include "shell/import/old_install_search.h"

#include <algorithm>
#include <filesystem>

#include "foundation/files/path_utils.h"
#include "platform/core/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Folders of the kernel that are never entered.
constexpr std::string_view KernelFolders[] = {"/proc", "/sys"};

bool IsDayFile(const std::string& name) {
  const std::string lower = LowerCaseAscii(name);
  return lower.size() >= 6 && lower.starts_with("vd") && lower.ends_with(".dat");
}

}  // namespace

bool TOldInstallSearch::SearchFolder(const std::string& Start) {
  const std::string folder = RemoveTrailingBackslash(Start);
  if (OnFolder && !OnFolder(folder)) return false;
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  // The list is read in full first, so the directory is closed again before the walk goes deeper
  // and no level keeps one open.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
  for (const fs::directory_entry& entry : entries) {
    std::error_code statusError;
    const fs::file_status status = entry.symlink_status(statusError);
    const std::string name = entry.path().filename().string();
    const std::string path = entry.path().string();
    if (statusError || fs::is_symlink(status)) {
      // A link is never followed: its target is searched where it lies.
    } else if (fs::is_directory(status)) {
      const bool kernel = std::ranges::find(KernelFolders, path) != std::end(KernelFolders);
      // Only entries are compared, not Start, so a root can still be searched when its own turn
      // comes.
      const bool ownRoot = std::ranges::find(OwnRoots, path) != OwnRoots.end();
      if (!kernel && !ownRoot && !SearchFolder(path)) return false;
    } else if (fs::is_regular_file(status)) {
      const std::string lower = LowerCaseAscii(name);
      TOldFile found{ofkRemarks, folder, name, entry.file_size(statusError)};
      if (lower == "remarks.dat") found.Kind = ofkRemarks;
      else if (lower == "config.dat") found.Kind = ofkConfig;
      else if (IsDayFile(name)) found.Kind = ofkDayFiles;
      else found.FileName.clear();
      if (!found.FileName.empty() && OnFound) OnFound(found);
    }
    if (OnEntry && !OnEntry()) return false;
  }
  return true;
}

}  // namespace qv
