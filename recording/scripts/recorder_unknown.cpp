/*
 * Drives a recording program through a script whose path is a private setting. ReadPrivateSettings
 * turns the stored path into a full one and WritePrivateSettings shortens it again, while
 * scriptFile_ is guarded by the shared-lists lock. Record, delete and remind calls first run the
 * base class's handler and then RunCall, which goes through CheckReady, ExpandScript and
 * RunScriptCommands. Initialize has to succeed before a call gets past CheckReady.
 */
#include "recording/scripts/recorder_unknown.h"

#include <algorithm>

#include "foundation/files/path_utils.h"
#include "foundation/support/xml_parser.h"
#include "platform/core/paths.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/scripts/script_lines.h"
#include "recording/scripts/script_runner.h"

namespace qv {
namespace {

constexpr char ScriptFileSetting[] = "ScriptFile";

// A stored path is relative to the interface folder unless it is absolute. One the Windows form
// wrote begins with "\" when it was stored relative, and reads relative here too.
std::string ResolveStoredPath(std::string Stored, const std::string& Folder) {
  // Has to be noted before the replacement below, after which a leading "\" would look like the
  // "/" of an absolute path. "\sub\a.txt" becomes "sub/a.txt" and is appended to the folder, while
  // "/sub/a.txt" is returned as it stands.
  const bool storedRelative = !Stored.empty() && Stored.front() == '\\';
  std::replace(Stored.begin(), Stored.end(), '\\', '/');
  if (storedRelative) Stored.erase(0, Stored.find_first_not_of('/'));
  if (!Stored.empty() && Stored.front() == '/') return Stored;
  // Removing and then adding the separator gives the same prefix whether or not the folder was
  // given with one. An empty stored path yields just the folder.
  return AddTrailingBackslash(RemoveTrailingBackslash(Folder)) + Stored;
}

// Inside the interface folder a path is stored relative to it, without a leading separator, so
// that it reads back as relative.
std::string StoredPathOf(const std::string& Path, const std::string& Folder) {
  // The separator belongs to the comparison: without it, "/if2/a.txt" would count as lying inside
  // "/if". For that folder, "/if/sub/a.txt" is stored as "sub/a.txt".
  const std::string prefix = AddTrailingBackslash(Folder);
  if (Folder.empty() || !Path.starts_with(prefix)) return Path;
  return Path.substr(prefix.size());
}

}  // namespace

TRecorderUnknown::TRecorderUnknown() {
  Name = "Scriptinterface";
  InitDelay = 10;
  CanAddRecord = true;
  CanDeleteRecord = true;
  CanSwitchChannel = false;
  SupportsChannelMap = true;
  CanReadChannels = false;
  CleanUpFinished = false;
  DebugInfo = false;
  KindCode = 3;
}

std::string TRecorderUnknown::ScriptFile() const {
  // Held while the string is copied, so SetScriptFile on another thread cannot change it halfway.
  const TSharedListsGuard guard(*this);
  return scriptFile_;
}

void TRecorderUnknown::SetScriptFile(const std::string& Path) {
  const TSharedListsGuard guard(*this);
  scriptFile_ = Path;
}

std::int32_t TRecorderUnknown::Initialize() {
  TRecorder::Initialize();
  const std::int32_t result = FileExists(ScriptFile()) ? 0 : RecScriptNotFound;
  // Decided anew at each initialisation from the setup program's name, and independent of whether
  // the script was found.
  HasSetupDialog = !SetupFile.empty();
  Initialized = result == 0;
  // Added on success too, then with the code 0.
  AddPendingError(Name + " initiating done", result);
  return result;
}

// The first obstacle decides the code: not initialised, then a program still waited for, then a
// missing script. The file is looked up again because it can disappear after Initialize.
std::int32_t TRecorderUnknown::CheckReady() {
  if (!Initialized) return RecNotInitiated;
  if (RunningAndWaiting) return RecBusy;
  if (!FileExists(ScriptFile())) return RecScriptNotFound;
  return 0;
}

TScriptExpansion TRecorderUnknown::ExpandScript(const TSIFI& Item, const std::string& File,
                                                TScriptCall Call) {
  std::int32_t kanum = Item.Kanum;
  // ScriptSubjectOf gets a local copy of the number, so the item stays untouched; the next line
  // then sets the subject's Kanum from the item itself.
  TScriptSubject subject = ScriptSubjectOf(*this, Item, kanum, Item.GetDurationMinutes());
  subject.Kanum = Item.Kanum;
  TScriptExpansion expansion = ExpandScriptFile(File, subject, Call, TScriptDialect::Script);
  if (expansion.ShowParameters) DebugInfo = true;
  return expansion;
}

std::int32_t TRecorderUnknown::RunCall(TSIFI& Item, TScriptCall Call, const std::string& Label) {
  // A code other than 0 goes straight back to the caller, before the script is read or a program
  // started.
  if (const std::int32_t ready = CheckReady(); ready != 0) return ready;
  const TScriptExpansion expansion = ExpandScript(Item, ScriptFile(), Call);
  return RunScriptCommands(*this, expansion.Commands,
                           [&](const TScriptCommand& command, std::int32_t result) {
                             // Label tells the calls apart in the messages, as in "record call: "
                             // followed by the command's text, and the command's own result goes
                             // with it.
                             AddPendingError(Label + CommandText(command), result);
                           });
}

std::int32_t TRecorderUnknown::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return RunCall(Item, TScriptCall::Record, "record call: ");
}

std::int32_t TRecorderUnknown::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return RunCall(Item, TScriptCall::Delete, "delete call: ");
}

std::int32_t TRecorderUnknown::HandleRemindEvent(TSIFI& Item) {
  TRecorder::HandleRemindEvent(Item);
  return RunCall(Item, TScriptCall::Remind, "handle remind event: ");
}

std::int32_t TRecorderUnknown::ShowSetup() {
  // The same conditions as for a recording call, so the setup program does not start while the
  // script is missing or another program is waited for.
  if (const std::int32_t ready = CheckReady(); ready != 0) return ready;
  // "setup.exe -x" in the interface folder: the program and what follows it.
  std::string parameters = ResolveStoredPath(SetupFile, InterfaceFolder);
  std::string program;
  // The whole line goes in through parameters, which afterwards holds only what follows the
  // program: for "setup.exe -x" that is "-x", and program holds the full path of setup.exe.
  SplitProgramAndParameters(parameters, program);
  AddPendingError("record call: " + program + " " + parameters, 0);
  return StartProgramByShell(NativeFileName(program), parameters);
}

std::int32_t TRecorderUnknown::ReadPrivateSettings(TxmlParser& Document) {
  // InterfaceFolder must be set by now, since a relative setting is completed with it here and
  // scriptFile_ then keeps the full path.
  SetScriptFile(ResolveStoredPath(Document.ReadString(ScriptFileSetting), InterfaceFolder));
  return 0;
}

std::int32_t TRecorderUnknown::WritePrivateSettings(TxmlParser& Document) {
  // A script inside the interface folder is stored without the folder's path, so the setting still
  // fits after the folder has moved. A script elsewhere keeps its full path.
  Document.WriteString(ScriptFileSetting, StoredPathOf(ScriptFile(), InterfaceFolder), true);
  return 0;
}

}  // namespace qv
