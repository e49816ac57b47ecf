/*
 * Turns the recorder operations of the program into calls to the exports of one plug-in library.
 * Initialize loads the library, binds its exports and sets the capability flags from them;
 * Shutdown runs the opposite way and unloads it. In between, a call takes the plug-in lock, tests
 * that its export is bound, goes through Invoke, and copies out what the plug-in filled in before
 * the next call is made. Messages posted by the plug-in come back through HandleMessage, which
 * fetches the request behind them. Plug-in texts are converted from and to Windows-1252 at this
 * border.
 */
#include "recording/recorders/recorder_dll.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/program_messages.h"
#include "platform/core/text.h"
#include "recording/recorders/dll_record.h"
#include "recording/recorders/recorder_errors.h"

// Plug-ins post their callbacks through this export of the program (the executable exports
// its symbols for them).
extern "C" __attribute__((visibility("default"))) int32_t QvPostMessage(uint32_t window,
                                                                       uint32_t message,
                                                                       uintptr_t wParam,
                                                                       intptr_t lParam) {
  return qv::PostMessage(window, message, wParam, lParam) ? 1 : 0;
}

namespace qv {

namespace {

constexpr std::int32_t DllNotFound = 281005100;
constexpr std::int32_t DllLoadError = 281005101;
constexpr std::int32_t DllFunctionNotFound = 281005102;
// An enumeration ends with this code; EnumerateRecords turns it into 0, so callers see a finished
// list as success.
constexpr std::int32_t NoMoreItems = 281005012;
// A plug-in that never ends its list of quality levels still ends here.
constexpr std::int32_t MaxQualityLevels = 1000;

// Plug-ins whose call outlived their recorder: kept, so the call returns into a live library.
std::vector<void*>& AbandonedPlugins() {
  // Raw void pointers, so the vector deletes nothing when the program exits: a library with a call
  // still inside is not closed by static destruction either.
  static std::vector<void*> plugins;
  return plugins;
}

// Must not return: the frames above belong to methods of a recorder that has been destroyed. The
// thread also keeps the plug-in lock it holds.
[[noreturn]] void StopForGood() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// "/opt/plugins" becomes "/opt/plugins/", while "/opt/plugins/" and an empty folder stay as they
// are, so an empty folder leaves the bare library name as a relative path.
std::string WithTrailingSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

TRecorderDLL::TRecorderDLL() : plugin_(std::make_unique<TPlugin>()) {
  Name = "DLL";
  KindCode = 2;
}

TRecorderDLL::~TRecorderDLL() {
  // Getting the lock proves that no other thread is inside the library. It is released again
  // because plugin_ is destroyed right after this body, and a mutex must not be destroyed while
  // locked.
  if (plugin_->Lock.try_lock()) {
    plugin_->Lock.unlock();
    return;
  }
  // Set before ownership is given up, so the thread still inside the library finds the flag when
  // its call returns. The plug-in data, its mutex included, then stays allocated for that thread.
  plugin_->Abandoned = true;
  AbandonedPlugins().push_back(plugin_.release());
}

bool TRecorderDLL::Loaded() {
  const TPluginLock lock(plugin_->Lock);
  // True also after the plug-in refused its initiating call: the library then stays loaded while
  // Initialized is false.
  return plugin_->Module != nullptr;
}

TRecorderDLL::TPluginLock TRecorderDLL::MainThreadLock() {
  // Tried again and again rather than a timed lock, which the thread checker cannot follow.
  TPluginLock lock(plugin_->Lock, std::try_to_lock);
  // The steady clock keeps the limit true when the system time is changed. With 200 ms and a pause
  // of 1 ms there are at most about 200 tries; after that the returned lock owns nothing, so
  // callers must test it before they touch the plug-in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(MainThreadWaitMs);
  while (!lock && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.try_lock();
  }
  return lock;
}

template <class TExport, class... TArgs>
auto TRecorderDLL::Invoke(TExport* Export, TArgs... Args) {
  // Taken before the call, because plugin_ is a member of the recorder and may be gone when the
  // export returns. From there on only this reference, which the destructor keeps valid, may be
  // used.
  TPlugin& plugin = *plugin_;
  if constexpr (std::is_void_v<std::invoke_result_t<TExport*, TArgs...>>) {
    Export(Args...);
    if (plugin.Abandoned) StopForGood();
  } else {
    // The result is held back until the flag has been tested; a void export has no result to hold,
    // hence the two branches.
    const auto result = Export(Args...);
    if (plugin.Abandoned) StopForGood();
    return result;
  }
}

void TRecorderDLL::BindEntryPoints() {
  // Needs a loaded Module, which is dereferenced unchecked. The strings must match the export
  // names letter for letter, "ShutingDown" included; the rest of the class tests an entry for null
  // before using it.
  TEntryPoints& e = plugin_->Entries;
  const TLibrary& m = *plugin_->Module;
  e.RecordExternalItem = m.Bind<QvRecordExternalItem>("RecordExternalItem");
  e.DeleteExternalItem = m.Bind<QvDeleteExternalItem>("DeleteExternalItem");
  e.SendRecordItem = m.Bind<QvSendRecordItem>("SendRecordItem");
  e.SendDeleteItem = m.Bind<QvSendDeleteItem>("SendDeleteItem");
  e.EnumerateItems = m.Bind<QvEnumerateItems>("EnumerateItems");
  e.EnumerateItemList = m.Bind<QvEnumerateItemList>("EnumerateItemList");
  e.EnumerateItemList2 = m.Bind<QvEnumerateItemList2>("EnumerateItemList2");
  e.HandleRemindEvent = m.Bind<QvHandleRemindEvent>("HandleRemindEvent");
  e.RecorderInterfaceInitiating =
      m.Bind<QvRecorderInterfaceInitiating>("RecorderInterfaceInitiating");
  e.RecorderInterfaceInitiating2 =
      m.Bind<QvRecorderInterfaceInitiating2>("RecorderInterfaceInitiating2");
  e.RecorderInterfaceShutingDown =
      m.Bind<QvRecorderInterfaceShutingDown>("RecorderInterfaceShutingDown");
  e.CallSetup = m.Bind<QvCallSetup>("CallSetup");
  e.CreateRecorderWindow = m.Bind<QvCreateRecorderWindow>("CreateRecorderWindow");
  e.DestroyRecorderWindow = m.Bind<QvDestroyRecorderWindow>("DestroyRecorderWindow");
  e.GetInterfaceDetails = m.Bind<QvGetInterfaceDetails>("GetInterfaceDetails");
  e.GetCallbackInit = m.Bind<QvGetCallbackInit>("GetCallbackInit");
  e.GetCallbackInit2 = m.Bind<QvGetCallbackInit2>("GetCallbackInit2");
  e.PlaceLastErrorCode = m.Bind<QvPlaceLastErrorCode>("PlaceLastErrorCode");
  e.GetChannelInformation = m.Bind<QvGetChannelInformation>("GetChannelInformation");
  e.GetChannelInformationEx = m.Bind<QvGetChannelInformationEx>("GetChannelInformationEx");
  e.GetQualityLevels = m.Bind<QvGetQualityLevels>("GetQualityLevels");
  e.GetRecorderConnectStatus = m.Bind<QvGetRecorderConnectStatus>("GetRecorderConnectStatus");
  e.SwitchChannel = m.Bind<QvSwitchChannel>("SwitchChannel");
  e.GetCustomTVChannelList = m.Bind<QvGetCustomTVChannelList>("GetCustomTVChannelList");
  e.PersonalFolderName = m.Bind<QvPersonalFolderName>("PersonalFolderName");
}

std::int32_t TRecorderDLL::Initialize() {
  TRecorder::Initialize();
  const TPluginLock lock(plugin_->Lock);
  const TEntryPoints& e = plugin_->Entries;
  std::int32_t code = 0;
  const std::string path = WithTrailingSlash(InterfaceFolder) + DllName;
  std::error_code missing;
  // A repeated Initialize starts from nothing: the old exports and library go first, so a failure
  // below leaves null entries and not those of the previous library.
  Unload();
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // found.
  if (!std::filesystem::is_regular_file(path, missing)) {
    code = DllNotFound;
  } else if (!(plugin_->Module = TLibrary::Load(path))) {
    code = DllLoadError;
  } else {
    BindEntryPoints();
  }
  // Kept in a local variable because the plug-in receives pointers into it in the calls below.
  const std::string folder = Utf8ToWin1252(code == 0 ? GetSettingsFolder() : std::string());
  if (code == 0) {
    // The newer export wins when both exist, so the plug-in is initiated once. With neither, code
    // stays 0 and loading alone counts as success.
    if (e.RecorderInterfaceInitiating2) {
      code = Invoke(e.RecorderInterfaceInitiating2, RecorderID, folder.c_str());
    } else if (e.RecorderInterfaceInitiating) {
      code = Invoke(e.RecorderInterfaceInitiating, RecorderID);
    }
  }
  // Called only after a successful start; its result replaces code, so an error here also makes
  // the whole initialization fail.
  if (code == 0 && e.PersonalFolderName) code = Invoke(e.PersonalFolderName, folder.c_str());

  // These flags are set on failure too: after a failed load the entries are null and the flags
  // become false.
  CanAddRecord = e.RecordExternalItem != nullptr;
  CanDeleteRecord = e.DeleteExternalItem != nullptr;
  CanEnumerate =
      (e.EnumerateItems || e.EnumerateItemList || e.EnumerateItemList2) && e.DeleteExternalItem;
  HasSetupDialog = e.CallSetup != nullptr;
  HasQualityLevels = e.GetQualityLevels != nullptr;
  CanSwitchChannel = e.SwitchChannel != nullptr;
  handlesRemind_ = e.HandleRemindEvent != nullptr;

  // Runs even when the plug-in refused to initiate, so its name and version can still be known. It
  // may change Name, which the messages below use.
  ReadInterfaceDetails();
  if (e.GetQualityLevels) ReadQualityLevels();

  if (code == 0) {
    AddPendingError(Name + ": interface initiated", 0);
    AddPendingError(Name + ": reading presets", 0);
    SyncAfterInit = true;
    if (e.GetRecorderConnectStatus) {
      // Preset to connected: a plug-in that leaves the value alone, or has no such export, is
      // synchronised after the start.
      QvBool8 connected = 1;
      Invoke(e.GetRecorderConnectStatus, &connected);
      SyncAfterInit = connected != 0;
    }
  } else {
    AddPendingError(Name + ": Error initiating", code);
  }
  // Set last, so other threads that test it find the exports and flags already in place.
  Initialized = code == 0;
  return code;
}

void TRecorderDLL::ReadInterfaceDetails() {
  const TEntryPoints& e = plugin_->Entries;
  if (!e.GetInterfaceDetails) return;
  const char* name = nullptr;
  const char* version = nullptr;
  const char* description = nullptr;
  const char* vendorUrl = nullptr;
  QvBool8 supportsSync = 0, supportsSelectable = 0, supportsSyncOther = 0, staysPresent = 0;
  const std::string programVersion = Utf8ToWin1252(ProgramVersion);
  Invoke(e.GetInterfaceDetails, programVersion.c_str(), 1, &name, &version, &description,
         &vendorUrl, &supportsSync, &supportsSelectable, &supportsSyncOther, &staysPresent);
  // The texts are taken over in order: if one throws, those before it are kept, those after it
  // keep their old values, and the plug-in stays usable.
  try {
    // A recorder that is already Named keeps its name whatever the plug-in reports.
    if (name && !Named) Name = FromDllText(name);
    if (version) Version = FromDllText(version);
    if (description) Description = FromDllText(description);
    if (vendorUrl) VendorUrl = FromDllText(vendorUrl);
  } catch (const std::exception&) {
    AddPendingError("error reading interface details!", 0);
  }
  // Replaces the value Initialize worked out from the enumeration exports; that one stands only
  // for a plug-in without GetInterfaceDetails.
  CanEnumerate = supportsSync != 0;
  SupportsSelectable = supportsSelectable != 0;
  SupportsSyncToOther = supportsSyncOther != 0;
  DeleteMissingOnSync = staysPresent != 0;
  // Tells the plug-in where to post and with which message; HandleMessage reacts to this message
  // number alone. Both variants are called when both are exported.
  if (e.GetCallbackInit) Invoke(e.GetCallbackInit, NotifyWindow, WM_QV_RECORDERCALLBACK);
  if (e.GetCallbackInit2) Invoke(e.GetCallbackInit2, NotifyWindow, WM_QV_RECORDERCALLBACK);
}

void TRecorderDLL::ReadQualityLevels() {
  if (!QualityLevels) QualityLevels.emplace();
  QualityLevels->clear();
  for (std::int32_t index = 0; index < MaxQualityLevels; ++index) {
    // Preset to the end mark, so a plug-in that writes nothing for an index past its list ends the
    // loop. With ids 5 and 7 at indexes 0 and 1 and nothing at 2, two levels are read.
    std::int32_t id = -1;
    const char* text = nullptr;
    QvBool8 isDefault = 0;
    Invoke(plugin_->Entries.GetQualityLevels, index, &id, &text, &isDefault);
    if (id == -1) break;
    const std::string levelText = FromDllText(text);
    // A level without text is left out, but the loop goes on with the next index.
    if (!levelText.empty()) QualityLevels->push_back({id, levelText, isDefault != 0});
  }
}

// Called with the lock held.
void TRecorderDLL::PlaceLastErrorCode(std::int32_t Code) {
  // Hands the program's result code back to the plug-in; the export's own result is ignored.
  if (plugin_->Entries.PlaceLastErrorCode) Invoke(plugin_->Entries.PlaceLastErrorCode, Code);
}

// Serves three exports, which share one function type, so a member pointer can choose among them.
// The pointer is resolved only under the lock, as the entry may be cleared until then.
std::int32_t TRecorderDLL::CarryItem(TSIFI& Item, QvRecordExternalItem* TEntryPoints::*Export,
                                     const char* Call, bool takesQuality) {
  std::int32_t code = DllFunctionNotFound;
  std::string title;
  StripCharacters(Item.Title, PluginTitleCharacters, title);
  // The caller's item keeps the shortened title, not just the copy for the plug-in: "News #1"
  // stays "News 1" in the item.
  Item.Title = title;
  const TPluginLock lock(plugin_->Lock);
  if (QvRecordExternalItem* bound = plugin_->Entries.*Export) {
    TDllRecordTexts texts;
    DllSIFI record;
    ItemToDllRecord(&Item, record, texts);
    code = Invoke(bound, &record);
    // Copied whatever code says, and before PlaceLastErrorCode: the texts belong to the plug-in
    // and are promised only until the next call into it.
    Item.Value1 = record.Value1;
    Item.ExtRecID1 = record.ExtRecID1;
    Item.ExtRecID2 = record.ExtRecID2;
    Item.ExtRecID3 = FromDllText(record.ExtRecID3);
    Item.Text1 = FromDllText(record.Text1);
    if (takesQuality) {
      Item.QualityLevel1 = record.QualityLevel1;
      Item.Value2 = record.Value2;
    }
  }
  // Reported for success as well, with code 0, and for a missing export, where code is still
  // DllFunctionNotFound.
  AddPendingError(Call + Item.Title, code);
  PlaceLastErrorCode(code);
  return code;
}

std::int32_t TRecorderDLL::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return CarryItem(Item, &TEntryPoints::RecordExternalItem, "record call ", true);
}

std::int32_t TRecorderDLL::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return CarryItem(Item, &TEntryPoints::DeleteExternalItem, "delete call ", false);
}

std::int32_t TRecorderDLL::HandleRemindEvent(TSIFI& Item) {
  TRecorder::HandleRemindEvent(Item);
  return CarryItem(Item, &TEntryPoints::HandleRemindEvent, "handle remind event ", false);
}

std::int32_t TRecorderDLL::ShowSetup() {
  std::int32_t code = DllFunctionNotFound;
  // Answers at once, without waiting for the lock, when there is nothing to set up.
  if (!Initialized) return code;
  const TPluginLock lock = MainThreadLock();
  if (!lock) return RecBusy;
  // Tested again because a Shutdown may have finished while this thread waited for the lock.
  if (!Initialized) return code;
  if (plugin_->Entries.CallSetup) code = Invoke(plugin_->Entries.CallSetup);
  PlaceLastErrorCode(code);
  return code;
}

std::int32_t TRecorderDLL::SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum,
                                         TSIFI& Item) {
  TRecorder::SwitchChannel(ChannelId, Kanum, Item);
  const TPluginLock lock(plugin_->Lock);
  if (!Initialized) return RecNotInitiated;
  if (!plugin_->Entries.SwitchChannel) return DllFunctionNotFound;
  return Invoke(plugin_->Entries.SwitchChannel, ChannelId, Kanum, Item.ChannelPos);
}

bool TRecorderDLL::CreateRecorderWindow() {
  // The heartbeat asks again rather than wait.
  const TPluginLock lock(plugin_->Lock, std::try_to_lock);
  // False means only "busy". A plug-in without a window gets true, so that the question is not
  // repeated.
  if (!lock) return false;
  if (Initialized && plugin_->Entries.CreateRecorderWindow) {
    Invoke(plugin_->Entries.CreateRecorderWindow);
    // Remembered so that DestroyRecorderWindow and Shutdown close only a window that was opened,
    // and only one of them does it.
    plugin_->WindowOpen = true;
  }
  return true;
}

void TRecorderDLL::DestroyRecorderWindow() {
  // Busy for longer: the shutdown closes the window, under the same lock.
  const TPluginLock lock = MainThreadLock();
  if (!lock || !plugin_->WindowOpen) return;
  // Cleared before the call: even if the plug-in throws, Shutdown does not try to close the window
  // again.
  plugin_->WindowOpen = false;
  if (!Initialized || !plugin_->Entries.DestroyRecorderWindow) return;
  try {
    Invoke(plugin_->Entries.DestroyRecorderWindow);
  } catch (...) {
    // A plug-in's failure to close its window must not stop the switch-off.
  }
}

std::int32_t TRecorderDLL::EnumerateItems() {
  TRecorder::EnumerateItems();
  std::vector<std::unique_ptr<TSIFI>> items;
  // The plug-in fills a local vector first, so the shared lists are not held during a call that
  // may be slow. Items read before an error are appended too, and the code is returned beside
  // them.
  const std::int32_t code = EnumerateRecords(items);
  const TSharedListsGuard guard(*this);
  if (!Items) Items.emplace();
  for (auto& item : items) Items->push_back(std::move(item));
  return code;
}

std::int32_t TRecorderDLL::EnumerateRecords(std::vector<std::unique_ptr<TSIFI>>& Items) {
  // Copies the record at once, since the plug-in may reuse its memory at the next call.
  const auto take = [&Items, this](const DllSIFI& record) {
    auto item = std::make_unique<TSIFI>();
    DllRecordToItem(record, *item);
    item->RecorderId = RecorderID;
    Items.push_back(std::move(item));
  };
  std::int32_t code = DllFunctionNotFound;
  const TPluginLock lock(plugin_->Lock);
  const TEntryPoints& e = plugin_->Entries;
  // One export is used, in this order: an array of pointers, an array of records, then one record
  // per call. In the first form single pointers may be null and are skipped.
  if (e.EnumerateItemList) {
    std::uint32_t count = 0;
    DllSIFI** list = nullptr;
    code = Invoke(e.EnumerateItemList, &count, &list);
    for (std::uint32_t i = 0; code == 0 && list && i < count && i < MaxEnumeratedItems; ++i) {
      if (list[i]) take(*list[i]);
    }
  } else if (e.EnumerateItemList2) {
    std::uint32_t count = 0;
    DllSIFI* list = nullptr;
    code = Invoke(e.EnumerateItemList2, &count, &list);
    for (std::uint32_t i = 0; code == 0 && list && i < count && i < MaxEnumeratedItems; ++i) {
      take(list[i]);
    }
  } else if (e.EnumerateItems) {
    while (Items.size() < static_cast<std::size_t>(MaxEnumeratedItems)) {
      DllSIFI record;
      // Cleared for each call, so fields the plug-in leaves alone do not carry values over from
      // the previous record.
      ClearDllRecord(record);
      code = Invoke(e.EnumerateItems, &record);
      if (code != 0) break;
      take(record);
    }
  }
  // Three records followed by NoMoreItems give three items and code 0; another code is passed on
  // with the items read so far.
  if (code == NoMoreItems) code = 0;
  PlaceLastErrorCode(code);
  return code;
}

std::int32_t TRecorderDLL::ReadChannelList() {
  const TPluginLock lock = MainThreadLock();
  if (!lock) return RecBusy;
  // Having no channel list is no error; ChannelPresets stays untouched.
  if (!plugin_->Entries.GetCustomTVChannelList) return 0;
  DllChnMapTable* table = nullptr;
  std::uint32_t count = 0;
  std::int32_t code = Invoke(plugin_->Entries.GetCustomTVChannelList, &table, &count);
  std::vector<std::unique_ptr<TChannelMappingEntry>> entries;
  for (std::uint32_t i = 0; table && i < count; ++i) {
    // An entry that throws is dropped and turns the result into RecUnknownError, while the entries
    // after it are still read.
    try {
      auto entry = std::make_unique<TChannelMappingEntry>();
      entry->posF = table[i].ChannelPos;
      // The cast cuts off the fraction: position 12.7 gives posF 12.7 and posI 12.
      entry->posI = static_cast<std::int32_t>(table[i].ChannelPos);
      entry->posS = FromDllText(table[i].ChannelPos2);
      entry->ChnS = FromDllText(table[i].ChannelNameShort);
      entry->ChnL = FromDllText(table[i].ChannelNameLong);
      entry->Tuner = FromDllText(table[i].TunerName);
      entry->NormalizeNames();
      entries.push_back(std::move(entry));
    } catch (const std::exception&) {
      code = RecUnknownError;
    }
  }
  // Taken while the plug-in lock is still held. Code that holds the list guard must therefore not
  // wait for the plug-in lock, or the two threads could block each other.
  const TSharedListsGuard guard(*this);
  if (!ChannelPresets) ChannelPresets = std::make_unique<TChnMapTable>(true);
  // Inserting at the current count appends, so the plug-in's order is kept; release gives up this
  // function's ownership.
  for (auto& entry : entries) ChannelPresets->AddEntry(ChannelPresets->GetCount(), entry.release());
  return code;
}

void TRecorderDLL::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg != WM_QV_RECORDERCALLBACK) return;
  // Unknown kinds count as handled, otherwise they would be asked for again without end.
  bool handled = true;
  switch (Message.LParam) {
    case 1: handled = FetchRequest(&TEntryPoints::SendRecordItem, true); break;
    case 2: handled = FetchRequest(&TEntryPoints::SendDeleteItem, false); break;
    case 3: handled = PushChannelList(false); break;
    case 4: handled = PushChannelList(true); break;
    case 5: PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID); break;
    case 6: handled = CheckConnectStatus(); break;
    default: break;
  }
  if (!handled) Message.Result = RecorderMessageAgain;
}

bool TRecorderDLL::FetchRequest(QvSendRecordItem* TEntryPoints::*Export, bool Record) {
  // Declared outside the block because it is used after the lock is gone; the conversion inside
  // copies the record while the plug-in's texts are still valid.
  TSIFI item;
  {
    const TPluginLock lock(plugin_->Lock, std::try_to_lock);
    if (!lock) return false;
    QvSendRecordItem* bound = plugin_->Entries.*Export;
    // Nothing can be fetched, so the message is finished; false would only bring it back.
    if (!Initialized || !bound) return true;
    DllSIFI record;
    ClearDllRecord(record);
    Invoke(bound, &record);
    DllRecordToItem(record, item);
  }
  item.RecorderId = RecorderID;
  // The request goes to the manager without the plug-in lock held.
  const std::int32_t code = Record ? DoRecordRequest(item) : DoDeleteRequest(item);
  // If the plug-in is busy by now, it does not learn the code. The answer is still true: the
  // request has been carried out, and a repeated message would fetch another one.
  const TPluginLock lock(plugin_->Lock, std::try_to_lock);
  if (lock) PlaceLastErrorCode(code);
  return true;
}

bool TRecorderDLL::PushChannelList(bool WithPosition) {
  struct TChannelLine {
    std::int32_t Id, Kanum;
    std::string ShortName, LongName;
    double Position;
  };
  constexpr std::int32_t LastChannelId = 99999;
  std::vector<TChannelLine> lines;
  // The lines are gathered before the lock is tried, so the callback for up to 100000 ids does not
  // keep the plug-in blocked. If the lock then fails, they are thrown away and gathered anew next
  // time.
  for (std::int32_t id = 0; id <= LastChannelId && OnGetChannelInfo; ++id) {
    std::int32_t kanum = 0;
    std::string first, second;
    double position = WithPosition ? 0.0 : -2.0;
    OnGetChannelInfo(id, kanum, first, second, position);
    // Only ids for which the callback sets a kanum other than 0 are sent. The names are converted
    // here and owned by the line, so their pointers hold during the calls below.
    if (kanum != 0) lines.push_back({id, kanum, Utf8ToWin1252(first), Utf8ToWin1252(second), position});
  }
  const TPluginLock lock(plugin_->Lock, std::try_to_lock);
  if (!lock) return false;
  const TEntryPoints& e = plugin_->Entries;
  for (const TChannelLine& line : lines) {
    if (WithPosition && e.GetChannelInformationEx) {
      Invoke(e.GetChannelInformationEx, line.Id, line.Kanum, line.ShortName.c_str(),
             line.LongName.c_str(), line.Position);
    } else if (!WithPosition && e.GetChannelInformation) {
      Invoke(e.GetChannelInformation, line.Id, line.Kanum, line.ShortName.c_str(),
             line.LongName.c_str());
    }
  }
  return true;
}

bool TRecorderDLL::CheckConnectStatus() {
  {
    const TPluginLock lock(plugin_->Lock, std::try_to_lock);
    if (!lock) return false;
    if (!plugin_->Entries.GetRecorderConnectStatus) return true;
    // Starts from the last known state, so a plug-in that writes nothing leaves it unchanged.
    QvBool8 connected = SyncAfterInit ? 1 : 0;
    Invoke(plugin_->Entries.GetRecorderConnectStatus, &connected);
    SyncAfterInit = connected != 0;
  }
  if (SyncAfterInit) PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID);
  return true;
}

// Called with the lock held: no call is in flight, none can start.
void TRecorderDLL::Unload() {
  // The entries point into the library, so they are cleared before it is released. CanHandleRemind
  // reads its flag without the lock and therefore needs it reset here as well.
  plugin_->Entries = {};
  plugin_->Module.reset();
  plugin_->WindowOpen = false;
  handlesRemind_ = false;
}

void TRecorderDLL::Shutdown() {
  {
    // Waits without limit, so a running call ends before the library is taken away.
    const TPluginLock lock(plugin_->Lock);
    const TEntryPoints& e = plugin_->Entries;
    // Cleared first: the manager passes no more callbacks on.
    const bool initialized = Initialized.exchange(false);
    // The window is closed before the plug-in is told to shut down, and both come before the
    // unload. A plug-in that failed to initiate gets neither call but is still unloaded.
    if (initialized && plugin_->WindowOpen && e.DestroyRecorderWindow) {
      try {
        Invoke(e.DestroyRecorderWindow);
      } catch (...) {
        // As on the main thread: the switch-off goes on.
      }
    }
    if (initialized && plugin_->Module && e.RecorderInterfaceShutingDown) {
      Invoke(e.RecorderInterfaceShutingDown);
    }
    if (plugin_->Module) {
      // Both pauses happen with the lock held: 80 ms and 50 ms make 130 ms, which alone stays
      // below the 200 ms a main-thread call is ready to wait. Longer pauses here could turn such
      // calls into "busy".
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      Unload();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The base class follows after the plug-in lock has been released.
  TRecorder::Shutdown();
}

}  // namespace qv
