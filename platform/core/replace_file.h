#pragma once
// The one way this program replaces a file (user settings, XML settings, the registry hives, day
// files, qvdata's output), so that a crash, a full disc or a second process saving at the same
// time never leaves a missing, partial or foreign file behind:
//
// - the bytes go to a temporary file of a unique name in the target's folder
//   ("." + name + ".tmp-" + six random characters), are flushed to the disc (unless the caller
//   waives it), and one rename puts the file in place; a reader sees the old file or the new one, never a part of one;
// - with a backup name, the old file becomes the backup without a moment in which the target
//   is missing: a flushed copy of the old file replaces the backup first (by a rename of its own),
//   then the new file replaces the target;
// - the replaced file's permission bits are kept; a new file is readable by its user only (0600);
// - a target that exists and is not a regular file (a folder, a device, a symbolic link) is
//   refused and left as it is;
// - temporary files that a killed process left beside the target or the backup are removed by
//   the next save. A temporary file is locked while its writer lives, so another process that is
//   saving the same file at the same time keeps its own.
//
// The folder must exist. Not for files that other programs hold open for writing.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qv {

struct TReplaceResult {
  // Empty when the file was replaced; otherwise what failed, naming the file. The target is then
  // as it was.
  std::string Error;
  // Empty unless a backup was asked for and could not be made; the target was replaced all the
  // same, and the old backup is as it was.
  std::string BackupError;

  bool Replaced() const { return Error.empty(); }
};

// The log line of a BackupError, the same for every file the program keeps a backup of: a
// warning, since the file itself was saved.
std::string BackupFailureText(const std::string& BackupFileName, const std::string& BackupError);

// How far a replacement goes before it returns: its bytes and renames flushed to the disc, so
// they survive a power cut as well (the program's own files), or only as far as every process
// sees them (outputs that can be made again from their inputs, where the wait on the disc
// would cost more than the work).
enum class TReplaceSync { ToDisc, ToProcesses };

TReplaceResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           const std::string& backupPath = {}, TReplaceSync sync = TReplaceSync::ToDisc);
TReplaceResult ReplaceFile(const std::string& path, std::string_view bytes,
                           const std::string& backupPath = {}, TReplaceSync sync = TReplaceSync::ToDisc);

// The points of a save at which tests stop the process, to show that every one of them leaves a
// complete old or new file.
enum class TReplaceStep {
  TemporaryWritten,  // the new bytes are flushed in the temporary file
  BackupWritten,     // a copy of the old file is flushed in a temporary file beside the backup
  BackupReplaced,    // the backup is the old file
  TargetReplaced,    // the target is the new file
};
using TReplaceStepHook = std::function<void(TReplaceStep)>;
// For tests only; an empty hook (the default) does nothing. Returns the previous hook.
TReplaceStepHook SetReplaceStepHook(TReplaceStepHook hook);

}  // namespace qv
