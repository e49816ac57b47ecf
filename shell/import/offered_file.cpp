/*
 * Decides by owner and permission bits whether a found file may be offered. MayOffer checks the
 * file itself, then SafeFolder climbs from its folder towards the root through parent_path and
 * stops at the first refusal. The verdicts are kept in folders_, so later files below the same
 * folders need no new reads. A path the reader cannot read counts as refused.
 */
#include "shell/import/offered_file.h"

#include <sys/stat.h>

#include <filesystem>

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr unsigned Root = 0;
constexpr unsigned WritableByOthers = S_IWGRP | S_IWOTH;

}  // namespace

std::optional<TPathOwner> ReadPathOwner(const std::string& Path) {
  struct stat status {};
  if (lstat(Path.c_str(), &status) != 0) return std::nullopt;
  return TPathOwner{status.st_uid, static_cast<unsigned>(status.st_mode & 07777)};
}

TOfferedFiles::TOfferedFiles(unsigned User, TPathOwnerReader Reader) : user_(User), reader_(std::move(Reader)) {}

bool TOfferedFiles::MayOffer(const std::string& Folder, const std::string& FileName) {
  const std::optional<TPathOwner> file = reader_((fs::path(Folder) / FileName).string());
  return file && file->Uid == user_ && (file->Mode & WritableByOthers) == 0 && SafeFolder(Folder, true);
}

bool TOfferedFiles::SafeFolder(const std::string& Folder, bool FilesFolder) {
  const fs::path folder = fs::path(Folder).lexically_normal();
  // One folder can have two verdicts: root's /tmp with mode 1777 passes above the file's folder
  // but is refused as the file's folder itself, so the flag is part of the key.
  const auto key = std::make_pair(folder.string(), FilesFolder);
  if (const auto known = folders_.find(key); known != folders_.end()) return known->second;
  bool safe = false;
  if (const std::optional<TPathOwner> owner = reader_(folder.string())) {
    const bool ownerTrusted = owner->Uid == user_ || owner->Uid == Root;
    const bool othersWrite = (owner->Mode & WritableByOthers) != 0;
    const bool stickyOfRoot = owner->Uid == Root && (owner->Mode & S_ISVTX) != 0;
    safe = ownerTrusted && (!othersWrite || (stickyOfRoot && !FilesFolder));
    const fs::path parent = folder.parent_path();
    if (safe && !parent.empty() && parent != folder) safe = SafeFolder(parent.string(), false);
  }
  folders_[key] = safe;
  return safe;
}

bool InsideFolder(const std::string& Path, const std::string& Folder) {
  if (Folder.empty()) return false;
  const fs::path path = fs::path(Path).lexically_normal(), folder = fs::path(Folder).lexically_normal();
  // Compares whole path parts, so /home/anna is not inside /home/ann.
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // A trailing "/" leaves an empty last part.
  return end == folder.end() || (std::next(end) == folder.end() && end->empty());
}

}  // namespace qv
