/*
 * Judges a wanted data root by its path and changes nothing on disk. The new root is brought to
 * its canonical form, held against the system folders and then against the old root. The first
 * test that applies decides the verdict, so the order of the tests is part of the result.
 */
#include "options/datapage/data_move_target.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace qv {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 17> SystemFolders = {
    "/",     "/bin",  "/boot", "/dev", "/etc", "/home", "/lib", "/lib64", "/opt",
    "/proc", "/root", "/run",  "/sbin", "/sys", "/tmp", "/usr", "/var"};
// Folders of the kernel's own file systems, which hold no files of ours at any depth.
constexpr std::array<std::string_view, 3> VirtualFolders = {"/proc", "/sys", "/dev"};

fs::path Canonical(const std::string& Path) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::path(Path), error);
  if (error) path = fs::path(Path).lexically_normal();
  // A path that ends in "/" has an empty last component, which would make the comparisons below
  // miss an equal folder.
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool IsInside(const fs::path& Path, const fs::path& Folder) {
  // Compares whole path components, so /database is not inside /data. A folder counts as inside
  // itself.
  const auto [end, unused] = std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end());
  return end == Folder.end();
}

}  // namespace

TTargetVerdict CheckDataRootTarget(const std::string& NewRoot, const std::string& OldRoot) {
  if (NewRoot.empty() || NewRoot.front() != '/') return TTargetVerdict::tvNotAbsolute;
  const fs::path target = Canonical(NewRoot);
  if (std::find(SystemFolders.begin(), SystemFolders.end(), target.string()) != SystemFolders.end())
    return TTargetVerdict::tvSystemFolder;
  for (std::string_view folder : VirtualFolders)
    if (IsInside(target, fs::path(folder))) return TTargetVerdict::tvSystemFolder;
  // An empty path has no components, so IsInside would find every target inside it.
  if (OldRoot.empty()) return TTargetVerdict::tvAllowed;
  const fs::path old = Canonical(OldRoot);
  // Has to come before the IsInside test, which is true for equal paths too and would answer
  // tvInsideOldRoot.
  if (target == old) return TTargetVerdict::tvSameFolder;
  if (IsInside(target, old)) return TTargetVerdict::tvInsideOldRoot;
  return TTargetVerdict::tvAllowed;
}

}  // namespace qv
