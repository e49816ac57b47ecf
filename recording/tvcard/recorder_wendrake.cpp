/*
 * Turns the recorder's add and delete commands into runs of Tapewell, and fills the item list from
 * the scheduler object. Initialize has to succeed first: it opens the COM apartment, creates the
 * scheduler and finds Tapewell, and until then commands and enumeration return RecNotInitiated. A
 * change callback passes through HandleMessage to RequestSync, which drops it when it follows an
 * own command closely. Shutdown releases the items, the scheduler and the apartment in that order.
 */
#include "recording/tvcard/recorder_wendrake.h"

#include <filesystem>
#include <sstream>

#include "foundation/base/string_utils.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/xml_parser.h"
#include "foundation/time/time_zone.h"
#include "platform/com/apartment.h"
#include "platform/core/paths.h"
#include "platform/core/program_messages.h"
#include "platform/core/whole_file.h"
#include "platform/gui/window_owner.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/tvcard/frm_wendrake_interface.h"
#include "recording/tvcard/tapewell_calls.h"
#include "tvcard/recorder/scheduler_interfaces.h"
#include "tvcard/setup/channel_table.h"

namespace qv {
namespace {

// Reading and writing share this key; with another one, paths already saved would no longer be
// found.
constexpr char TapewellSetting[] = "Tapew";
constexpr std::uint16_t HiddenWindow = 0;
constexpr char VendorAddress[] = "www.wendrake-systems.com";

// False for an empty path, for a folder and for a path that cannot be examined; the error_code
// overload keeps the last case from throwing.
bool FileThere(const std::string& Path) {
  std::error_code error;
  return !Path.empty() && std::filesystem::is_regular_file(NativeFileName(Path), error);
}

// Splits at line feeds only. A carriage return stays at the end of its line, where the word-wise
// reading in LookupKanum skips it as white space.
std::vector<std::string> TextLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TRecorderWendrake::TRecorderWendrake() {
  Name = "Wendrake Systems VEXA Serie";
  Version = "4.02";
  VendorUrl = VendorAddress;
  CanAddRecord = true;
  CanDeleteRecord = true;
  CanEnumerate = true;
  HasSetupDialog = true;
  SupportsSelectable = true;
  SupportsSyncToOther = true;
  DeleteMissingOnSync = true;
  MultipleRecordings = false;
  CanSwitchChannel = false;
  PushesItems = false;
  CleanUpFinished = false;
  KeepDays = 10;
  InitDelay = 20;
}

TRecorderWendrake::~TRecorderWendrake() {
  // The window holds a reference to this recorder, so it must go first. The pointer is null if the
  // window was closed already, and deleting null does nothing.
  delete setupWindow_.data();
  ClearItems();
  scheduler_ = TAutoObject();
}

std::string TRecorderWendrake::TapewellPath() const {
  // The copy is made under the lock, so callers can use the path after the lock is released while
  // the other thread sets a new one.
  const TSharedListsGuard guard(*this);
  return tapewellPath_;
}

void TRecorderWendrake::SetTapewellPath(const std::string& Path) {
  const TSharedListsGuard guard(*this);
  tapewellPath_ = Path;
}

// Adds a slash only where one is needed: "C:/QV" and "C:/QV/" both give "C:/QV/Tapewell.exe". An
// empty folder gives the bare file name.
std::string TRecorderWendrake::DefaultTapewellPath() const {
  if (InterfaceFolder.empty() || InterfaceFolder.back() == '/') return InterfaceFolder + TapewellFileName;
  return InterfaceFolder + "/" + TapewellFileName;
}

// "C:/TV/Tapewell.exe" gives "C:/TV/". The slash is kept so that callers can append a file name
// directly; a path without one gives an empty folder.
std::string TRecorderWendrake::TapewellFolder() const {
  const std::string path = TapewellPath();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string TRecorderWendrake::ErrorText() const {
  const TSharedListsGuard guard(*this);
  return LastErrorText;
}

void TRecorderWendrake::SetErrorText(const std::string& Text) {
  const TSharedListsGuard guard(*this);
  LastErrorText = Text;
}

std::int32_t TRecorderWendrake::ReadPrivateSettings(TxmlParser& Document) {
  SetTapewellPath(Document.ReadString(TapewellSetting));
  return 0;
}

std::int32_t TRecorderWendrake::WritePrivateSettings(TxmlParser& Document) {
  Document.WriteString(TapewellSetting, TapewellPath(), true);
  return 0;
}

std::int32_t TRecorderWendrake::Initialize() {
  TRecorder::Initialize();
  // Not ready for the other threads until the scheduler and Tapewell are found.
  Initialized = false;
  lastCallTime_ = 0;
  resultCode_ = 0;
  // A repeated Initialize must not enter COM again, as each successful CoInitialize needs its own
  // CoUninitialize. If the call fails, the flag stays false and CloseScheduler leaves the
  // apartment alone.
  ready_ = false;
  // The scheduler object lives in this thread's apartment until the shutdown.
  if (!ownApartment_) ownApartment_ = SUCCEEDED(CoInitialize(nullptr));
  // A scheduler that cannot be created does not end the method: the code is kept in resultCode_,
  // and the notification and the log line below still follow.
  try {
    scheduler_ = TAutoObject::Create(SchedulerProgId);
  } catch (const EOleSysError&) {
    scheduler_ = TAutoObject();
    resultCode_ = RecSchedulerNotAvailable;
    AddPendingError(GetErrorCodeText(RecSchedulerNotAvailable), RecSchedulerNotAvailable);
  }
  PostMessage(NotifyWindow, WM_QV_RECORDERSCHANGED, static_cast<WPARAM>(RecorderID), rcTVCardInitialised);
  // FindTapewell writes resultCode_ itself. Run after a scheduler failure, it could replace that
  // error with 0 and the recorder would pass as initialised.
  if (resultCode_ == 0) FindTapewell();
  const std::string now = DateTimeText(ConvertUtcToLocal(NowUtc()));
  if (resultCode_ == 0) {
    ready_ = true;
    AddLine(ErrorLog, now + " initialized " + Name, 0);
  } else {
    AddLine(ErrorLog, now + " failed " + Name, resultCode_);
  }
  Initialized = resultCode_ == 0;
  return resultCode_;
}

// Tries the stored path, then the default one, which replaces the stored path even if no file is
// there either. The error text is cleared first, so it is empty after success. The result also
// goes into resultCode_, where Initialize reads it.
std::int32_t TRecorderWendrake::FindTapewell() {
  SetErrorText("");
  std::string path = TapewellPath();
  if (!FileThere(path)) {
    path = DefaultTapewellPath();
    SetTapewellPath(path);
  }
  std::int32_t result = 0;
  if (!FileThere(path)) {
    result = RecSetupFileBroken;
    const std::string text = std::string(TapewellFileName) + " nicht gefunden, aktueller Suchpfad: " + path +
                             " (Bitte führen Sie das Wendrake Setup für Quorvane aus; es ist auf der "
                             "Webseite von Wendrake Systems erhältlich: " +
                             VendorAddress + ")";
    SetErrorText(text);
    AddPendingError(text, result);
  }
  resultCode_ = result;
  return result;
}

// The items keep scheduler tasks in Extra, so they are cleared before the scheduler, and both
// before CoUninitialize, since COM objects must be released while their apartment is open. For the
// same reason it has to run on the thread that ran Initialize.
void TRecorderWendrake::CloseScheduler() {
  ClearItems();
  scheduler_ = TAutoObject();
  ready_ = false;
  if (ownApartment_) CoUninitialize();
  ownApartment_ = false;
}

void TRecorderWendrake::Shutdown() {
  PostMessage(NotifyWindow, WM_QV_RECORDERSCHANGED, static_cast<WPARAM>(RecorderID), rcTVCardShutDown);
  TRecorder::Shutdown();
  CloseScheduler();
}

std::int32_t TRecorderWendrake::RunTapewell(TSIFI& Item, bool Add) {
  if (!Initialized) return RecNotInitiated;
  // Checked before each command, as the file or the path may have changed since Initialize. A
  // failure here is reported to the caller as RecRecordFileNotFound, whatever FindTapewell
  // returned.
  if (FindTapewell() != 0) {
    AddPendingError("record call failed " + Item.Title, RecRecordFileNotFound);
    return RecRecordFileNotFound;
  }
  // Tapewell gets the start in UTC. A delete names the recording by channel and start alone, so
  // both commands must build this text in the same way.
  const std::string start = FormatTapewellTime(LocalTimeToUTC(Item.TimeStart));
  // The length is passed in seconds: 20:15 to 21:00 is 45 minutes, thus 2700.
  const std::string arguments =
      Add ? TapewellAddArguments(Item.Kanum, SanitizeTitleText(Item.Title), start,
                                 MinutesDiff(Item.TimeStart, Item.TimeEnd) * 60)
          : TapewellDeleteArguments(Item.Kanum, start);
  // Noted before the run, because the scheduler's change event can arrive while Tapewell is still
  // working and must already count as an answer to this call.
  lastCallTime_ = NowUtc();
  const std::uint32_t exitCode = RunProgramAndWait(TapewellPath(), true, arguments, HiddenWindow);
  // A Tapewell that did not start or did not end has no exit code of its own to map.
  if (exitCode == static_cast<std::uint32_t>(RecProgramFailed) ||
      exitCode == static_cast<std::uint32_t>(RecProgramTimedOut))
    return static_cast<std::int32_t>(exitCode);
  const std::int32_t result = MapTapewellExitCode(exitCode);
  if (result != 0) SetErrorText(GetErrorCodeText(result));
  return result;
}

std::int32_t TRecorderWendrake::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return RunTapewell(Item, true);
}

std::int32_t TRecorderWendrake::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return RunTapewell(Item, false);
}

// The table is read once and serves all tasks of an enumeration. After a failed read it is set but
// empty, so the missing file is reported once and not again for each task. EnumerateItems drops it
// at the end, and the next run sees a changed file.
void TRecorderWendrake::LoadChannelsFile() {
  if (channelTable_) return;
  const std::string path = TapewellFolder() + ChannelsFileName;
  if (const std::optional<std::string> text = TryReadWholeFileText(path)) {
    channelTable_ = TextLines(*text);
  } else {
    channelTable_.emplace();
    AddPendingError("Sender Zuordnungstabelle nicht gefunden. (" + path + ")", RecChannelFileNotFound);
  }
}

std::int32_t TRecorderWendrake::LookupKanum(std::int32_t DeviceType, std::int32_t ChannelId) {
  LoadChannelsFile();
  // The qualifier is needed because this member hides the free function of the same name. The
  // table always holds a value here, as LoadChannelsFile sets it on both of its paths.
  return qv::LookupKanum(*channelTable_, DeviceType, ChannelId);
}

// The new list is built aside and replaces Items only when complete, so an error halfway leaves
// the former items in place. An empty answer from the scheduler keeps the result at
// RecNotInitiated.
std::int32_t TRecorderWendrake::EnumerateItems() {
  TRecorder::EnumerateItems();
  std::int32_t result = RecNotInitiated;
  if (!Initialized || !scheduler_) return result;
  try {
    const TVariant answer = scheduler_.Call("GetRecordingtasks");
    if (!answer.IsEmpty()) {
      const TAutoObject tasks(answer);
      std::vector<std::unique_ptr<TSIFI>> items;
      const std::int32_t count = tasks.Read("Count").ToInt();
      for (std::int32_t i = 0; i < count; ++i) {
        const TAutoObject task = tasks.Object("Item", {TVariant(i)});
        auto item = std::make_unique<TSIFI>();
        item->Title = task.Read("title").ToString();
        item->TimeStart = UTCToLocalTime(task.Read("startTime").ToDate());
        // The duration is in seconds and TDateTime counts days: 2700 / 86400 is 0.03125 day, or 45
        // minutes.
        item->TimeEnd = item->TimeStart + task.Read("duration").ToInt() / 86400.0;
        // A channel that is not in the table gives KANUM 0; the item is listed all the same.
        item->Kanum = LookupKanum(task.Read("VisionID").ToInt(), task.Read("Channel").ToInt());
        item->Value1 = task.Read("Id").ToInt();
        item->Extra = task;
        items.push_back(std::move(item));
      }
      // Locked only for the exchange, so other threads do not wait during the calls to the
      // scheduler.
      const TSharedListsGuard guard(*this);
      Items = std::move(items);
      result = 0;
    }
  } catch (const EOleSysError& e) {
    AddPendingError(std::string("WdrkScheduler: ") + e.what(), RecSchedulerNotAvailable);
    result = RecSchedulerNotAvailable;
  }
  channelTable_.reset();
  return result;
}

void TRecorderWendrake::RequestSync() {
  // The limit is 4 / 86400 of a day: an event 3 seconds after the last command is dropped, one
  // after 5 seconds is passed on. Initialize sets the time to 0, so before the first command no
  // event is held back.
  const bool ownCall = NowUtc() - lastCallTime_ <= OwnCallQuietSeconds / 86400.0;
  if (ownCall) {
    if (DebugInfo)
      AddLine(ErrorLog,
              "debuginfo: Record changed event wendrake ignored, because request by QVR was done <4 sec. ago", 0);
    return;
  }
  if (DebugInfo) AddLine(ErrorLog, "debuginfo: Record changed event wendrake", 0);
  TRecorder::RequestSync();
}

void TRecorderWendrake::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg == WM_QV_RECORDERCALLBACK && Message.LParam == WendrakeRecordingsChanged) RequestSync();
}

std::int32_t TRecorderWendrake::StartChannelSetup() {
  const std::string path = TapewellFolder() + SetupProgramFileName;
  // A missing file and a failed start end in the same error, which is both queued and kept for the
  // setup window.
  if (FileThere(path) && StartProgramByShell(NativeFileName(path), "") == 0) return 0;
  const std::string text = GetErrorCodeText(RecSetupProgramNotFound) + " " + path;
  AddPendingError(text, RecSetupProgramNotFound);
  SetErrorText(text);
  return RecSetupProgramNotFound;
}

std::int32_t TRecorderWendrake::ShowSetup() {
  TRecorder::ShowSetup();
  // The pointer turns null when the window closes, so a new one is built then; a window still open
  // is filled again and reused.
  if (!setupWindow_) setupWindow_ = new TfrmWendrakeInterface(*this);
  setupWindow_->Fill();
  ShowWithoutWaiting(*setupWindow_);
  return 0;
}

}  // namespace qv
