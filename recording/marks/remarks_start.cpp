// The start step that loads the user's marks.
#include <string>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "recording/marks/remarks.h"

namespace qv {

void LoadRemarksAtStart(TRemarks& Remarks) {
  WriteLog(LogPlain, "loading remarks");
  if (Remarks.Load()) {
    WriteLog(LogPlain, "& (favorites: " + std::to_string(Remarks.Favorites.GetCount()) +
                           ", records: " + std::to_string(Remarks.Recordings.GetCount()) + ")");
    return;
  }
  // Logged before LoadBackup, after which LastError speaks of the backup.
  WriteLog(LogError, Remarks.LastError + ", try using backup");
  if (!Remarks.LoadBackup()) {
    WriteLog(LogError, "read error loading backup: " + Remarks.LastError);
    return;
  }
  WriteLog(LogPlain, "read Remarks backup file successfull");
  // Runs only once the backup has proved loadable, so a bad backup never takes the file's place.
  // If the restore fails, the marks loaded from the backup stay in memory.
  if (Remarks.RestoreBackup()) WriteLog(LogWarning, "Remarks file restored");
}

}  // namespace qv
