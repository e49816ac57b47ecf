/*
 * Finds out which product data exist, turns a choice into a list of files and deletes them. All
 * paths come from GlobalPaths, so PrepareDataFolders has to run first. CurrentRemovalOffer looks
 * at the disk, the window or SilentRemovalChoice makes a choice of it, and RemoveProductData
 * collects the files, deletes them and clears away folders left empty. File system errors are
 * taken as error codes, so a missing folder or a locked file does not stop the rest.
 */
#include "shell/folders/removal.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "download/inventory/file_control.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/files/recycle_bin.h"
#include "foundation/support/log.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Join(const std::string& Folder, const std::string& Name) { return Folder + "/" + Name; }

// The files (not folders) of the folder whose kind is one of the two, in name order.
void AddFilesOfKind(const std::string& Folder, std::uint8_t Kind, std::uint8_t OtherKind,
                    std::vector<std::string>& List) {
  // Sorted on its own before it is appended, so that the groups already in List keep their order.
  std::vector<std::string> found;
  std::error_code error;
  // A missing folder sets error at once and the loop body does not run.
  for (fs::directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    // The name alone decides the kind. Files of other kinds are not listed, and they later keep
    // their folder from being removed.
    const std::uint8_t kind = TFileControl::GetFileKind(name);
    if (kind != FileKindUnknown && (kind == Kind || kind == OtherKind)) found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  List.insert(List.end(), found.begin(), found.end());
}

void AddIfExists(const std::string& Path, std::vector<std::string>& List) {
  if (FileExists(Path)) List.push_back(Path);
}

void RemoveIfEmpty(const std::string& Folder) {
  std::error_code error;
  // fs::remove would also refuse a folder with contents; the emptiness test avoids the attempt.
  if (fs::is_directory(Folder, error) && fs::is_empty(Folder, error) && !error) fs::remove(Folder, error);
}

}  // namespace

TRemovalOffer CurrentRemovalOffer() {
  const TDirs& dirs = GlobalPaths;
  TRemovalOffer offer;
  std::error_code error;
  offer.DataFolderExists = fs::is_directory(dirs.TVData, error);
  offer.RemarksExist = FileExists(Join(dirs.UserFolder, "remarks.dat"));
  offer.OptionsExist = FileExists(Join(dirs.UserFolder, "config.dat"));
  const std::string ownDataFolder = dirs.PublicDataFolder + "/Quorvane/TVData";
  // Compared without regard to case. With the public folder "/pub" and a root redirected to
  // "/elsewhere", TVData is "/elsewhere/TVData", the comparison fails and the data start
  // unchecked.
  offer.Initial.Data = offer.DataFolderExists && strcasecmp(dirs.TVData.c_str(), ownDataFolder.c_str()) == 0;
  offer.Initial.Remarks = offer.RemarksExist;
  offer.Initial.Options = offer.OptionsExist;
  return offer;
}

TRemovalChoice SilentRemovalChoice(const TRemovalOffer& Offer, bool KeepUserFiles) {
  // Marks and settings are chosen without asking whether they exist, because the collection skips
  // absent files. Data follow the offer, which spares a redirected root.
  return {!KeepUserFiles && Offer.Initial.Data, !KeepUserFiles, !KeepUserFiles};
}

std::vector<std::string> CollectRemovalFiles(const TRemovalChoice& Choice) {
  const TDirs& dirs = GlobalPaths;
  std::vector<std::string> files;
  if (Choice.Data) {
    // TVData holds two kinds; the calls for a single kind pass it twice.
    AddFilesOfKind(dirs.TVData, FileKindDay, FileKindWeek, files);
    AddFilesOfKind(dirs.TVLines, FileKindLineUp, FileKindLineUp, files);
    AddFilesOfKind(dirs.TVConfig, FileKindChannel, FileKindChannel, files);
    AddFilesOfKind(dirs.TVOther, FileKindBrandPack, FileKindBrandPack, files);
    AddFilesOfKind(dirs.UserFolder, FileKindBrandPack, FileKindBrandPack, files);
  }
  if (Choice.Remarks) {
    // Each file is tested by itself, so a backup goes even when its main file is already gone.
    for (const char* name : {"remarks.dat", "remarks.bak"}) AddIfExists(Join(dirs.UserFolder, name), files);
  }
  if (Choice.Options) {
    for (const char* name : {"config.dat", "config.bak", "winsettings.xml", "kanum.txt", "recorders.ini"}) {
      AddIfExists(Join(dirs.UserFolder, name), files);
    }
    AddIfExists(Join(dirs.PublicDataRoot, "kanum.txt"), files);
  }
  // Gathered whatever the choice is. Subfolders of TVTemp are left out, and one that remains keeps
  // TVTemp in place.
  std::vector<std::string> temporary;
  std::error_code error;
  for (fs::directory_iterator it(dirs.TVTemp, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) temporary.push_back(it->path().string());
  }
  std::sort(temporary.begin(), temporary.end());
  files.insert(files.end(), temporary.begin(), temporary.end());
  return files;
}

void RemoveProductData(const TRemovalChoice& Choice) {
  const TDirs& dirs = GlobalPaths;
  const std::vector<std::string> files = CollectRemovalFiles(Choice);
  // The log would write the start log anew.
  SetLogFileName("");
  std::error_code error;
  fs::remove(Join(dirs.PublicDataRoot, StartLogFileName), error);
  // Each failure is ignored and the next file tried; a file that stays also keeps its folder, as
  // that is not empty.
  for (const std::string& file : files) fs::remove(file, error);
  if (Choice.Options) {
    const std::string interfaces = Join(dirs.UserFolder, "Interfaces");
    // Done before the folder loop, since the user folder can be empty only after this subfolder
    // has left it.
    if (fs::exists(interfaces, error)) RecycleFile(interfaces);
  }
  // The data root comes after its subfolders: it can be empty only once they are gone.
  for (const std::string* folder : {&dirs.TVData, &dirs.TVLines, &dirs.TVConfig, &dirs.TVOther, &dirs.TVTemp,
                                    &dirs.PublicDataRoot, &dirs.UserFolder}) {
    RemoveIfEmpty(*folder);
  }
}

}  // namespace qv
