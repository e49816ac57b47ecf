#pragma once
// MoveDataPath: moves the data root to the folder typed on the data page, when the options
// window applies a changed folder. It copies the six data folders and the two user files that
// travel with them, records the new root in the machine's settings, points the paths, the
// inventory, the log, the day-file cache and the folder follower at the new folders, puts the old copies in the
// wastebasket and points the start-log shortcut at the new log. The folder watcher and the
// reminder planner are held for the whole move.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace qv {

class TFileControl;
class TfraData;
struct TDirs;

// The readers of the data folders, quieted while the data moves.
struct TDataReaders {
  std::function<void()> StopDirWatcher;
  std::function<void()> StartDirWatcher;
  // The day-file cache's folder; empty lets go of it.
  std::function<void(const std::string& Folder)> SetDataFolder;
  std::function<void()> ReleaseUnused;
  std::function<void()> PausePlanner;
  std::function<void()> ResumePlanner;
};

struct TDataMoveServices {
  TDataReaders Readers;
  TFileControl* Inventory = nullptr;
  TDirs* Paths = nullptr;
  std::function<bool()> IsUserAdmin;
  // Copies each source into the folder (see folder_copy.h); false on a failure or a cancel.
  std::function<bool(const std::vector<std::string>& Sources, const std::string& Target, QWidget* Owner)> CopyFiles;
  // Puts the sources in the wastebasket, as far as it can.
  std::function<void(const std::vector<std::string>& Sources)> RecycleFiles;
};

// Told the new folders once a move points the paths at them: for the services that keep a
// data folder's name of their own. One for the program, set when its services are wired.
using TDataFolderFollower = std::function<void(const TDirs& Paths)>;
void SetDataFolderFollower(TDataFolderFollower Follower);
void FollowDataFolders(const TDirs& Paths);

// The services on the program's own helpers: the operating system's test, the copy in its
// progress window, the freedesktop wastebasket. Readers, Inventory and Paths stay to be filled.
TDataMoveServices StandardDataMoveServices();

// The data root and its six folders below NewRoot.
void PointPathsAt(TDirs& Paths, const std::string& NewRoot);

// The folders and user files of OldRoot that travel to a new root, in their order.
std::vector<std::string> DataMoveSources(const std::string& OldRoot, const TDirs& Paths);

// Dialog owns the messages and the progress window. True when the data now lives in the new root.
bool MoveDataPath(QWidget& Dialog, const TfraData& Page, const TDataMoveServices& Services);

}  // namespace qv
