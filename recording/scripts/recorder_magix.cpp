/*
 * Plans and deletes recordings by running command lines expanded from an interface-definition
 * file. Initialize finds the file's path through the machine registry, checks it and stores it in
 * scriptPath_. AddRecord and DeleteRecord both end in RunCall, which expands that file for the
 * item and starts the commands, so they need a successful Initialize first. The path is shared
 * with the setup window and is therefore read and written under the shared-lists lock.
 */
#include "recording/scripts/recorder_magix.h"

#include <filesystem>

#include "foundation/time/date_time_utils.h"
#include "platform/core/registry.h"
#include "platform/gui/window_owner.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/scripts/frm_set_rec_magix.h"
#include "recording/scripts/script_runner.h"
#include "ui/window/question_buttons.h"

namespace qv {
namespace {

// Returns an empty string when the key cannot be opened or the read throws ERegistryException, so
// Initialize needs to handle only an empty path.
std::string ReadScriptPathFromRegistry() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  try {
    if (registry.OpenKeyReadOnly(TRecorderMagix::RegistryKey)) {
      return registry.ReadString(TRecorderMagix::RegistryValue);
    }
  } catch (const ERegistryException&) {
    // A value of the wrong kind reads as none.
  }
  return {};
}

// Asked separately from the read, so that Initialize can report a missing key as RecRegistryError.
bool RegistryKeyExists() {
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  return registry.KeyExists(TRecorderMagix::RegistryKey);
}

}  // namespace

TRecorderMagix::TRecorderMagix() {
  Name = "MAGIX TV/Videorecorder";
  FolderName = "Magix 2005";
  Version = "1.00";
  VendorUrl = "www.magix.com";
  CanAddRecord = true;
  CanDeleteRecord = true;
  HasSetupDialog = true;
  SupportsSelectable = true;
  CanSwitchChannel = false;
  CleanUpFinished = false;
  // ExpandScript switches this on when a script asks for its parameters to be shown.
  DebugInfo = false;
  InitDelay = 0;
  TimeRetryOnError = 60;
  TimeRetryAfterBoot = 40;
  MaxRetriesOnError = 0;
  KindCode = 6;
}

std::string TRecorderMagix::ScriptPath() const {
  // The guard lives until the copy is made, so the caller can use the returned string without the
  // lock.
  const TSharedListsGuard guard(*this);
  return scriptPath_;
}

void TRecorderMagix::Shutdown() {
  // Shut down, the recorder no longer counts as initialised (the task thread's flags rely on
  // it); the base's shutdown, which would write settings this kind does not keep, is not run.
  Initialized = false;
}

std::int32_t TRecorderMagix::Initialize() {
  TRecorder::Initialize();
  std::string path;
  // RegistryKey already ends with a backslash, so the value's name follows it directly.
  const std::string notFound = std::string("Magix TV recorder registry path not found (HKLM\\") +
                               RegistryKey + RegistryValue + ")";
  if (RegistryKeyExists()) {
    path = ReadScriptPathFromRegistry();
  } else {
    AddPendingError(notFound, RecRegistryError);
  }
  std::error_code error;
  // The overload with an error code does not throw, and an empty path is simply no regular file.
  // With the key missing, both errors are therefore added, and RecSetupProgramNotFound is the
  // result.
  if (!std::filesystem::is_regular_file(path, error)) {
    AddPendingError(notFound, RecSetupProgramNotFound);
    path.clear();
  }
  {
    // The lock covers only the assignment; the registry and the disk were read into the local path
    // beforehand.
    const TSharedListsGuard guard(*this);
    scriptPath_ = path;
  }
  const std::int32_t result = path.empty() ? RecSetupProgramNotFound : 0;
  Initialized = result == 0;
  return result;
}

TScriptExpansion TRecorderMagix::ExpandScript(TSIFI& Item, const std::string& File,
                                              std::int32_t DurationMinutes, bool RecordCall) {
  const TScriptSubject subject = ScriptSubjectOf(*this, Item, Item.Kanum, DurationMinutes);
  TScriptExpansion expansion =
      ExpandScriptFile(File, subject, RecordCall ? TScriptCall::Record : TScriptCall::Delete,
                       TScriptDialect::VideoEditor);
  // Only ever switched on here: a later script without the request leaves logging as it is.
  if (expansion.ShowParameters) DebugInfo = true;
  return expansion;
}

std::int32_t TRecorderMagix::RunCall(TSIFI& Item, bool RecordCall) {
  // One copy serves both the check and the expansion, so an Initialize running meanwhile cannot
  // change the path between them.
  const std::string path = ScriptPath();
  // Without the file nothing was planned: the initialisation's code says why, where 0 would
  // read as a planned recording.
  if (path.empty()) return RecSetupProgramNotFound;
  const TScriptExpansion expansion =
      ExpandScript(Item, path, MinutesDiff(Item.TimeStart, Item.TimeEnd), RecordCall);
  // The expansion above may just have set DebugInfo, so the call that first asks for logging is
  // already logged. The command's own result is not part of the log line.
  return RunScriptCommands(*this, expansion.Commands, [this](const TScriptCommand& command, std::int32_t) {
    if (DebugInfo) Log(this, mtInformation, CommandText(command));
  });
}

std::int32_t TRecorderMagix::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  // The code returned comes from the script's commands; what the base class returns is not used.
  return RunCall(Item, true);
}

std::int32_t TRecorderMagix::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return RunCall(Item, false);
}

std::int32_t TRecorderMagix::ShowSetup() {
  TfrmSetRecMagix window(ModalDialogOwner());
  return window.ShowFor(*this) ? 0 : mrCancel;
}

}  // namespace qv
