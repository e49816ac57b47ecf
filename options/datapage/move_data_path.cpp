/*
 * Moves the data root to the folder entered on the data page. MoveDataPath checks the user's
 * rights and the target, quiets the readers of the data, copies, records the new root in the
 * registry, and only then points the program at it and recycles the old files. Until the recording
 * has succeeded the shared paths are untouched, so a failure before that leaves the program on its
 * old folders. The outside steps come in through TDataMoveServices, which StandardDataMoveServices
 * fills with the real ones. Other parts of the program hear of the new folders through the
 * follower set with SetDataFolderFollower.
 */
#include "options/datapage/move_data_path.h"

#include <algorithm>
#include <filesystem>

#include <QString>

#include "download/inventory/file_control.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/files/recycle_bin.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "options/datapage/data_move_target.h"
#include "options/datapage/fra_data.h"
#include "options/datapage/frm_copy_progress.h"
#include "options/datapage/start_log_shortcut.h"
#include "options/datapage/user_admin.h"
#include "platform/core/diagnostics.h"
#include "platform/core/registry.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_dialog2.h"
#include "ui/window/window_services.h"

namespace qv {
namespace fs = std::filesystem;
namespace {

constexpr std::int32_t TextTargetInsideOldRoot = 114630002;
constexpr std::int32_t TextTargetNotAbsolute = 114630006;
constexpr std::int32_t TextRootNotRecorded = 114630004;
// Written in lower case, because TravelsWithRoot lowers the name it compares.
constexpr const char* UserFilesThatTravel[] = {"kanum.txt", "startlog.txt"};

void ShowMessage(QWidget& Dialog, const std::string& Text) {
  TfrmQuestion question(&Dialog);
  question.Execute("", Text, mtError, MsgDlgButtons({mbOK}));
}

bool TravelsWithRoot(const std::string& Name) {
  const std::string lower = QString::fromStdString(Name).toLower().toStdString();
  return std::any_of(std::begin(UserFilesThatTravel), std::end(UserFilesThatTravel),
                     [&](const char* name) { return lower == name; });
}

bool EnsureFolder(const std::string& Path) {
  std::error_code error;
  if (fs::is_directory(Path, error)) return true;
  fs::create_directories(Path, error);
  // Asks for the result instead of trusting the return value, since create_directories returns
  // false for a folder that is already there too.
  return fs::is_directory(Path, error);
}

void RemoveIfEmpty(const std::string& Folder) {
  std::error_code error;
  // A folder that still holds anything, such as the hidden files DataMoveSources leaves out,
  // stays.
  if (fs::is_directory(Folder, error) && fs::is_empty(Folder, error)) fs::remove(Folder, error);
}

// The next start finds its data by this value: without it the old copies must stay.
bool WriteMachineDataRoot(const std::string& NewRoot) {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // An exception and a key that does not open both become false, which MoveDataPath answers by
  // staying with the old folders.
  try {
    if (!registry.OpenKey(GlobalRegistryKey, true)) return false;
    registry.WriteString("PublicDataRoot", NewRoot);
    return true;
  } catch (const ERegistryException&) {
    return false;
  }
}

TDataFolderFollower& ProgramFollower() {
  // Created at the first call, so the follower can be set at any time, even while other static
  // objects are being built.
  static TDataFolderFollower follower;
  return follower;
}

// A reader a caller left out is not there to quiet.
template <typename TEvent, typename... TArgs>
void Call(const TEvent& Event, TArgs&&... Args) {
  // Calling an empty std::function would throw.
  if (Event) Event(std::forward<TArgs>(Args)...);
}

}  // namespace

// There is one follower for the whole program; a second call replaces the first.
void SetDataFolderFollower(TDataFolderFollower Follower) { ProgramFollower() = std::move(Follower); }

void FollowDataFolders(const TDirs& Paths) { Call(ProgramFollower(), Paths); }

void PointPathsAt(TDirs& Paths, const std::string& NewRoot) {
  // With the new root /srv/tv, TVData becomes /srv/tv/TVData. The names have to match those of the
  // copied folders, because CopyIntoFolder keeps the sources' own names.
  const std::string prefix = AddTrailingBackslash(NewRoot);
  Paths.PublicDataRoot = NewRoot;
  Paths.TVData = prefix + "TVData";
  Paths.TVLines = prefix + "TVLines";
  Paths.TVConfig = prefix + "TVConfig";
  Paths.TVOther = prefix + "TVOther";
  Paths.TVTemp = prefix + "TVTemp";
  Paths.TVLogos = prefix + "TVLogos";
  Paths.DataRootCopy = NewRoot;
}

TDataMoveServices StandardDataMoveServices() {
  // Sets the operations only. Paths, Inventory and Readers are not set here, and MoveDataPath
  // needs valid Paths.
  TDataMoveServices services;
  services.IsUserAdmin = IsUserAdmin;
  services.CopyFiles = CopyWithProgress;
  services.RecycleFiles = [](const std::vector<std::string>& Sources) {
    for (const std::string& source : Sources) RecycleFile(source);
  };
  return services;
}

std::vector<std::string> DataMoveSources(const std::string& OldRoot, const TDirs& Paths) {
  std::vector<std::string> sources;
  // An old root that cannot be entered gives an empty list, and MoveDataPath then moves nothing.
  if (!CanEnterDirectory(OldRoot)) return sources;
  std::error_code error;
  // Folders that do not exist are left out, because a missing source would make the whole copy
  // fail.
  for (const std::string* folder : {&Paths.TVData, &Paths.TVLines, &Paths.TVConfig, &Paths.TVOther, &Paths.TVTemp, &Paths.TVLogos})
    if (!folder->empty() && fs::is_directory(*folder, error)) sources.push_back(*folder);
  std::vector<std::string> files;
  for (fs::directory_iterator it(OldRoot, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Hidden files stay where they are.
    if (name.empty() || name.front() == '.' || !it->is_regular_file(error) || !TravelsWithRoot(name)) continue;
    files.push_back(AddTrailingBackslash(OldRoot) + name);
  }
  // A directory is listed in no fixed order; sorting makes the order of the copy the same each
  // time.
  std::sort(files.begin(), files.end());
  sources.insert(sources.end(), files.begin(), files.end());
  return sources;
}

bool MoveDataPath(QWidget& Dialog, const TfraData& Page, const TDataMoveServices& Services) {
  // When no check is supplied, the move goes ahead without one.
  if (Services.IsUserAdmin && !Services.IsUserAdmin()) {
    TQuestionDialog2 dialog(&Dialog);
    dialog.Execute(WindowText(270000001), WindowText(270000002), mtWarning, MsgDlgButtons({mbOK}));
    return false;
  }
  const std::string newRoot = RemoveTrailingBackslash(Page.ediDataPath->text().trimmed().toStdString());
  const std::string oldRoot = Page.LoadedRoot();
  switch (CheckDataRootTarget(newRoot, oldRoot)) {
    case TTargetVerdict::tvAllowed:
      break;
    case TTargetVerdict::tvNotAbsolute:
      ShowMessage(Dialog, WindowText(TextTargetNotAbsolute));
      return false;
    // These two end without a message; the caller just gets false.
    case TTargetVerdict::tvSystemFolder:
    case TTargetVerdict::tvSameFolder:
      return false;
    case TTargetVerdict::tvInsideOldRoot:
      ShowMessage(Dialog, WindowText(TextTargetInsideOldRoot));
      return false;
  }
  std::error_code error;
  // Asked before EnsureFolder creates the folder, so that a failed copy removes only a folder this
  // move has made.
  const bool rootExisted = fs::is_directory(newRoot, error);
  if (!EnsureFolder(newRoot)) {
    ShowMessage(Dialog, GetErrorCodeText(282002000));
    return false;
  }

  TDirs& paths = *Services.Paths;
  const TDataReaders& readers = Services.Readers;
  // The readers are quieted before the sources are listed and copied. Each branch below gives
  // SetDataFolder a folder again, and the watcher and the planner are started again at the end, so
  // a return added in between would leave them stopped.
  Call(readers.StopDirWatcher);
  Call(readers.SetDataFolder, std::string());
  Call(readers.ReleaseUnused);
  Call(readers.PausePlanner);
  // Taken while paths still names the old folders; the same list is recycled later, after paths
  // has changed.
  const std::vector<std::string> sources = DataMoveSources(oldRoot, paths);
  bool moved = false;
  if (sources.empty()) {
    Call(readers.SetDataFolder, paths.TVData);
  } else {
    WriteLog(LogPlain, "copy to new datapath:" + newRoot);
    Dialog.repaint();
    const bool copied = Services.CopyFiles(sources, newRoot, &Dialog);
    Dialog.repaint();
    if (!copied) {
      // The copy took back what it wrote; the folder it was to write into goes as well.
      if (!rootExisted) RemoveIfEmpty(newRoot);
      ShowMessage(Dialog, GetErrorCodeText(282003001));
      // paths has not been changed yet, so this is the old data folder again.
      Call(readers.SetDataFolder, paths.TVData);
    } else if (!WriteMachineDataRoot(newRoot)) {
      WriteLog(LogError, "new datapath could not be recorded: " + newRoot);
      ShowMessage(Dialog, WindowText(TextRootNotRecorded));
      Call(readers.SetDataFolder, paths.TVData);
    } else {
      // Changes the caller's own paths, so from here on paths.TVData means the new folder.
      PointPathsAt(paths, newRoot);
      if (TFileControl* inventory = Services.Inventory) {
        inventory->DataFolder = paths.TVData;
        inventory->LineFolder = paths.TVLines;
        inventory->BrandPackFolder = paths.TVOther;
        inventory->ChannelFileFolder = paths.TVConfig;
      }
      FollowDataFolders(paths);
      // The log changes over before the old files are recycled, since startlog.txt may be among
      // them; the lines that follow go to the new root.
      SetLogFileName(AddTrailingBackslash(newRoot) + StartLogFileName);
      // A file system's root is copied from, never emptied.
      if (RemoveTrailingBackslash(oldRoot) != "/") {
        WriteLog(LogPlain, "delete old datapath:" + oldRoot);
        Services.RecycleFiles(sources);
        // Files that did not travel keep the old root in place.
        RemoveIfEmpty(oldRoot);
      }
      WriteLog(LogPlain, "lookup files in new source");
      // Has to follow the new folder names set above, or the scan would look in the old folders.
      if (Services.Inventory) Services.Inventory->Rescan();
      Call(readers.SetDataFolder, paths.TVData);
      RelinkStartLogShortcut(newRoot);
      Dialog.repaint();
      moved = true;
    }
  }
  // Reached by each branch above, whether the data moved or not.
  Call(readers.StartDirWatcher);
  Call(readers.ResumePlanner);
  return moved;
}

}  // namespace qv
