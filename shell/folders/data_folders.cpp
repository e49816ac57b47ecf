/*
 * Works out where the program keeps its data and writes the result into the shared GlobalPaths.
 * The special folders come first, then the data root with its possible registry override, then the
 * folders below it; other code such as the removal reads them from there. Only when the paths are
 * complete is a network root checked or a local one created, folder by folder through
 * EnsureFolder. Problems are reported in message boxes and by the return value, not by exceptions
 * of the folder checks.
 */
#include "shell/folders/data_folders.h"

#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/files/special_folders.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/registry_values.h"
#include "platform/gui/message_box.h"

namespace qv {
namespace {

// Adds the separator without looking for one at the end of Folder, so folders have to come in
// without it.
std::string Join(const std::string& Folder, const std::string& Name) { return Folder + "/" + Name; }

// The error_code form turns an unreachable path into false instead of an exception. Links are
// followed, so a link to an existing folder counts as a folder.
bool FolderExists(const std::string& Path) {
  std::error_code error;
  return std::filesystem::is_directory(Path, error);
}

// The edition's public data root, unless the machine names another (a failed read is ignored).
std::string PublicDataRootOf(const std::string& PublicDataFolder) {
  std::string root = Join(PublicDataFolder, GlobalProductName);
  // The trailing separator has to go because Join adds its own: a stored "/elsewhere/" becomes
  // "/elsewhere" and then "/elsewhere/TVData".
  if (const std::optional<std::string> stored = ReadRegistryText(HKEY_LOCAL_MACHINE, GlobalRegistryKey, "PublicDataRoot"))
    root = RemoveTrailingBackslash(*stored);
  return root;
}

// Both paragraphs appear when both folders are missing.
std::string MissingFolderMessage(bool UserMissing, bool PublicMissing) {
  std::string text = "Error occured during start of " + GlobalProductName + " !" + "\n";
  if (UserMissing) {
    text += "The user specific folder could not be retrieved. This error happens if the environment variable APPDATA is not defined! \n"
            "This is a fatal error. You should define this variable manually or reinstall your Windows System.\n\n";
  }
  if (PublicMissing) {
    text += "The public user folder could not be retrieved. This error happens if the environment variable PUBLIC is not defined under systems VISTA (or later)! \n"
            "WinXP must have at least the environment variable ALLUSERSPROFILE or USERPROFILE!\n"
            "This is a fatal error. You should define these variable manually or reinstall your Windows System.\n";
  }
  return text;
}

void Fail(const std::string& Text) {
  MessageBox(Text, GlobalProductName, MB_ICONERROR | MBX_ABORTONLY);
  // Also takes back the log name PrepareDataFolders has already set when the network check fails.
  SetLogFileName("");
}

}  // namespace

bool PrepareDataFolders(bool Create) {
  bool result = true;
  TDirs& dirs = GlobalPaths;
  dirs.ProgramFolder = GetProgramFolder();
  dirs.UserDataFolder = GetAppDataFolder();
  dirs.PublicDataFolder = GetSharedDataFolder();
  // A missing special folder does not return at once: the remaining paths are still filled in, but
  // the function leaves before anything is checked or created with them.
  if (dirs.UserDataFolder.empty() || dirs.PublicDataFolder.empty()) {
    Fail(MissingFolderMessage(dirs.UserDataFolder.empty(), dirs.PublicDataFolder.empty()));
    result = false;
  }

  dirs.SkinFolder = dirs.ProgramFolder;
  // One level down: the pages of "<edition>.chm" lie in a folder "<edition>", the program file's name.
  dirs.HelpFolder = Join(dirs.ProgramFolder, "help");
  dirs.InterfaceFolder = Join(dirs.ProgramFolder, "Interfaces");
  dirs.PublicDataRoot = PublicDataRootOf(dirs.PublicDataFolder);
  dirs.TVData = Join(dirs.PublicDataRoot, "TVData");
  dirs.TVLines = Join(dirs.PublicDataRoot, "TVLines");
  dirs.TVConfig = Join(dirs.PublicDataRoot, "TVConfig");
  dirs.TVOther = Join(dirs.PublicDataRoot, "TVOther");
  dirs.TVTemp = Join(dirs.PublicDataRoot, "TVTemp");
  dirs.TVLogos = Join(dirs.PublicDataRoot, "TVLogos");
  dirs.UserFolder = Join(dirs.UserDataFolder, GlobalProductName);
  // This path and DataRootCopy repeat others, so the creation loop meets the same folder twice and
  // finds it existing the second time.
  dirs.SecondUserFolder = dirs.UserFolder;
  dirs.DataRootCopy = dirs.PublicDataRoot;
  // Set before the network check, whose success message already goes to the log in the new root.
  if (result) SetLogFileName(Join(dirs.PublicDataRoot, StartLogFileName));

  if (!result) return false;
  // Checked even when Create is false; a local root is then accepted without a look at the disk.
  if (IsNetworkPath(dirs.PublicDataRoot)) {
    // Folders on the network are never created from here.
    if (FolderExists(dirs.PublicDataRoot)) {
      WriteLog(LogPlain, "datapath pointing to network: " + dirs.PublicDataRoot);
      return true;
    }
    Fail("Network pointing datapath not available. Please activate network connection and restart.\n" +
         dirs.PublicDataRoot);
    return false;
  }
  if (!Create) return true;
  // Creating TVData also makes the missing data root above it, so DataRootCopy raises no warning.
  // On an empty profile the nine entries give seven warnings: six TV folders and one user folder.
  for (const std::string* folder : {&dirs.TVData, &dirs.TVLines, &dirs.TVConfig, &dirs.TVOther, &dirs.TVTemp,
                                    &dirs.TVLogos, &dirs.SecondUserFolder, &dirs.DataRootCopy, &dirs.UserFolder}) {
    // A failure is remembered but the loop goes on, so the user hears of every folder that cannot
    // be made in one start.
    if (!EnsureFolder(*folder)) result = false;
  }
  return result;
}

bool EnsureFolder(const std::string& Path) {
  if (FolderExists(Path)) return true;
  MessageBox("Directory not existing, try to create " + Path, GlobalProductName, MB_ICONWARNING | MB_OK);
  std::error_code error;
  // A link that points nowhere only holds the folder's place: the folder is made in its stead,
  // never where the link points, which may lie outside the data root.
  if (std::filesystem::is_symlink(Path, error) && std::filesystem::remove(Path, error))
    WriteLog(LogError, "link pointing nowhere replaced by a folder: " + Path);
  std::filesystem::create_directories(Path, error);
  // Looking again decides, not the error code. A plain file in the folder's place makes
  // create_directories fail and ends in the error box below.
  if (FolderExists(Path)) return true;
  MessageBox("Could not create directory " + Path, GlobalProductName, MB_ICONERROR | MBX_CANCELONLY);
  return false;
}

}  // namespace qv
