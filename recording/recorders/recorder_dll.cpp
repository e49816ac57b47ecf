#include "recording/recorders/recorder_dll.h"

#include <chrono>
#include <filesystem>
#include <thread>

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
constexpr std::int32_t NoMoreItems = 281005012;
constexpr std::int32_t NotInitiated = 281003002;
// A plug-in that never ends its list of quality levels still ends here.
constexpr std::int32_t MaxQualityLevels = 1000;

std::string WithTrailingSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

TRecorderDLL::TRecorderDLL() {
  Name = "DLL";
  KindCode = 2;
}

TRecorderDLL::~TRecorderDLL() = default;

void TRecorderDLL::BindEntryPoints() {
  TEntryPoints& e = entries_;
  const TLibrary& m = *module_;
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
  const std::lock_guard lock(callLock_);
  std::int32_t code = 0;
  const std::string path = WithTrailingSlash(InterfaceFolder) + DllName;
  std::error_code missing;
  entries_ = {};
  module_.reset();
  if (!std::filesystem::is_regular_file(path, missing)) {
    code = DllNotFound;
  } else if (!(module_ = TLibrary::Load(path))) {
    code = DllLoadError;
  } else {
    BindEntryPoints();
  }
  const std::string folder = Utf8ToWin1252(code == 0 ? GetSettingsFolder() : std::string());
  if (code == 0) {
    if (entries_.RecorderInterfaceInitiating2) {
      code = entries_.RecorderInterfaceInitiating2(RecorderID, folder.c_str());
    } else if (entries_.RecorderInterfaceInitiating) {
      code = entries_.RecorderInterfaceInitiating(RecorderID);
    }
  }
  if (code == 0 && entries_.PersonalFolderName) code = entries_.PersonalFolderName(folder.c_str());

  CanAddRecord = entries_.RecordExternalItem != nullptr;
  CanDeleteRecord = entries_.DeleteExternalItem != nullptr;
  CanEnumerate = (entries_.EnumerateItems || entries_.EnumerateItemList ||
                  entries_.EnumerateItemList2) &&
                 entries_.DeleteExternalItem;
  HasSetupDialog = entries_.CallSetup != nullptr;
  HasQualityLevels = entries_.GetQualityLevels != nullptr;
  CanSwitchChannel = entries_.SwitchChannel != nullptr;

  ReadInterfaceDetails();
  if (entries_.GetQualityLevels) ReadQualityLevels();

  if (code == 0) {
    AddPendingError(Name + ": interface initiated", 0);
    AddPendingError(Name + ": reading presets", 0);
    SyncAfterInit = true;
    if (entries_.GetRecorderConnectStatus) {
      QvBool8 connected = 1;
      entries_.GetRecorderConnectStatus(&connected);
      SyncAfterInit = connected != 0;
    }
  } else {
    AddPendingError(Name + ": Error initiating", code);
  }
  Initialized = code == 0;
  return code;
}

void TRecorderDLL::ReadInterfaceDetails() {
  if (!entries_.GetInterfaceDetails) return;
  const char* name = nullptr;
  const char* version = nullptr;
  const char* description = nullptr;
  const char* vendorUrl = nullptr;
  QvBool8 supportsSync = 0, supportsSelectable = 0, supportsSyncOther = 0, staysPresent = 0;
  const std::string programVersion = Utf8ToWin1252(ProgramVersion);
  entries_.GetInterfaceDetails(programVersion.c_str(), 1, &name, &version, &description,
                               &vendorUrl, &supportsSync, &supportsSelectable, &supportsSyncOther,
                               &staysPresent);
  try {
    if (name && !Named) Name = FromDllText(name);
    if (version) Version = FromDllText(version);
    if (description) Description = FromDllText(description);
    if (vendorUrl) VendorUrl = FromDllText(vendorUrl);
  } catch (const std::exception&) {
    AddPendingError("error reading interface details!", 0);
  }
  CanEnumerate = supportsSync != 0;
  SupportsSelectable = supportsSelectable != 0;
  SupportsSyncToOther = supportsSyncOther != 0;
  DeleteMissingOnSync = staysPresent != 0;
  if (entries_.GetCallbackInit) entries_.GetCallbackInit(NotifyWindow, WM_QV_RECORDERCALLBACK);
  if (entries_.GetCallbackInit2) entries_.GetCallbackInit2(NotifyWindow, WM_QV_RECORDERCALLBACK);
}

void TRecorderDLL::ReadQualityLevels() {
  if (!QualityLevels) QualityLevels.emplace();
  QualityLevels->clear();
  for (std::int32_t index = 0; index < MaxQualityLevels; ++index) {
    std::int32_t id = -1;
    const char* text = nullptr;
    QvBool8 isDefault = 0;
    entries_.GetQualityLevels(index, &id, &text, &isDefault);
    if (id == -1) break;
    const std::string levelText = FromDllText(text);
    if (!levelText.empty()) QualityLevels->push_back({id, levelText, isDefault != 0});
  }
}

void TRecorderDLL::PlaceLastErrorCode(std::int32_t Code) {
  if (entries_.PlaceLastErrorCode) entries_.PlaceLastErrorCode(Code);
}

std::int32_t TRecorderDLL::CarryItem(TSIFI& Item, QvRecordExternalItem* Export, const char* Call,
                                     bool takesQuality) {
  std::int32_t code = DllFunctionNotFound;
  std::string title;
  StripCharacters(Item.Title, PluginTitleCharacters, title);
  Item.Title = title;
  const std::lock_guard lock(callLock_);
  if (Export) {
    TDllRecordTexts texts;
    DllSIFI record;
    ItemToDllRecord(&Item, record, texts);
    code = Export(&record);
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
  AddPendingError(Call + Item.Title, code);
  PlaceLastErrorCode(code);
  return code;
}

std::int32_t TRecorderDLL::AddRecord(TSIFI& Item) {
  TRecorder::AddRecord(Item);
  return CarryItem(Item, entries_.RecordExternalItem, "record call ", true);
}

std::int32_t TRecorderDLL::DeleteRecord(TSIFI& Item) {
  TRecorder::DeleteRecord(Item);
  return CarryItem(Item, entries_.DeleteExternalItem, "delete call ", false);
}

std::int32_t TRecorderDLL::HandleRemindEvent(TSIFI& Item) {
  TRecorder::HandleRemindEvent(Item);
  return CarryItem(Item, entries_.HandleRemindEvent, "handle remind event ", false);
}

bool TRecorderDLL::CanHandleRemind() { return entries_.HandleRemindEvent != nullptr; }

std::int32_t TRecorderDLL::ShowSetup() {
  std::int32_t code = DllFunctionNotFound;
  if (!Initialized) return code;
  const std::lock_guard lock(callLock_);
  if (entries_.CallSetup) code = entries_.CallSetup();
  PlaceLastErrorCode(code);
  return code;
}

std::int32_t TRecorderDLL::SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum,
                                         TSIFI& Item) {
  TRecorder::SwitchChannel(ChannelId, Kanum, Item);
  if (!Initialized) return NotInitiated;
  const std::lock_guard lock(callLock_);
  if (!entries_.SwitchChannel) return DllFunctionNotFound;
  return entries_.SwitchChannel(ChannelId, Kanum, Item.ChannelPos);
}

void TRecorderDLL::CreateRecorderWindow() {
  const std::lock_guard lock(callLock_);
  if (Initialized && entries_.CreateRecorderWindow) entries_.CreateRecorderWindow();
}

void TRecorderDLL::DestroyRecorderWindow() {
  const std::lock_guard lock(callLock_);
  if (!Initialized || !entries_.DestroyRecorderWindow) return;
  try {
    entries_.DestroyRecorderWindow();
  } catch (...) {
    // A plug-in's failure to close its window must not stop the switch-off.
  }
}

std::int32_t TRecorderDLL::EnumerateItems() {
  TRecorder::EnumerateItems();
  return EnumerateRecords();
}

std::int32_t TRecorderDLL::EnumerateRecords() {
  std::vector<std::unique_ptr<TSIFI>> items;
  const auto take = [&items, this](const DllSIFI& record) {
    auto item = std::make_unique<TSIFI>();
    DllRecordToItem(record, *item);
    item->RecorderId = RecorderID;
    items.push_back(std::move(item));
  };
  std::int32_t code = DllFunctionNotFound;
  {
    const std::lock_guard lock(callLock_);
    if (entries_.EnumerateItemList) {
      std::uint32_t count = 0;
      DllSIFI** list = nullptr;
      code = entries_.EnumerateItemList(&count, &list);
      for (std::uint32_t i = 0; code == 0 && list && i < count; ++i) {
        if (list[i]) take(*list[i]);
      }
    } else if (entries_.EnumerateItemList2) {
      std::uint32_t count = 0;
      DllSIFI* list = nullptr;
      code = entries_.EnumerateItemList2(&count, &list);
      for (std::uint32_t i = 0; code == 0 && list && i < count; ++i) take(list[i]);
    } else if (entries_.EnumerateItems) {
      for (;;) {
        DllSIFI record;
        ClearDllRecord(record);
        code = entries_.EnumerateItems(&record);
        if (code != 0) break;
        take(record);
      }
    }
    if (code == NoMoreItems) code = 0;
    PlaceLastErrorCode(code);
  }
  if (!Items) Items.emplace();
  for (auto& item : items) Items->push_back(std::move(item));
  return code;
}

std::int32_t TRecorderDLL::ReadChannelList() {
  const std::lock_guard lock(callLock_);
  if (!entries_.GetCustomTVChannelList) return 0;
  DllChnMapTable* table = nullptr;
  std::uint32_t count = 0;
  std::int32_t code = entries_.GetCustomTVChannelList(&table, &count);
  if (!ChannelPresets) ChannelPresets = std::make_unique<TChnMapTable>(true);
  for (std::uint32_t i = 0; table && i < count; ++i) {
    try {
      auto entry = std::make_unique<TChannelMappingEntry>();
      entry->posF = table[i].ChannelPos;
      entry->posI = static_cast<std::int32_t>(table[i].ChannelPos);
      entry->posS = FromDllText(table[i].ChannelPos2);
      entry->ChnS = FromDllText(table[i].ChannelNameShort);
      entry->ChnL = FromDllText(table[i].ChannelNameLong);
      entry->Tuner = FromDllText(table[i].TunerName);
      entry->NormalizeNames();
      ChannelPresets->AddEntry(ChannelPresets->GetCount(), entry.release());
    } catch (const std::exception&) {
      code = RecUnknownError;
    }
  }
  return code;
}

void TRecorderDLL::HandleMessage(TRecorderMessage& Message) {
  TRecorder::HandleMessage(Message);
  if (Message.Msg != WM_QV_RECORDERCALLBACK) return;
  switch (Message.LParam) {
    case 1: FetchRequest(entries_.SendRecordItem, true); break;
    case 2: FetchRequest(entries_.SendDeleteItem, false); break;
    case 3: PushChannelList(false); break;
    case 4: PushChannelList(true); break;
    case 5: PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID); break;
    case 6: CheckConnectStatus(); break;
    default: break;
  }
}

void TRecorderDLL::FetchRequest(QvSendRecordItem* Export, bool Record) {
  if (!Export) return;
  TSIFI item;
  {
    const std::lock_guard lock(callLock_);
    DllSIFI record;
    ClearDllRecord(record);
    Export(&record);
    DllRecordToItem(record, item);
  }
  item.RecorderId = RecorderID;
  // The request goes to the manager without the plug-in lock held.
  const std::int32_t code = Record ? DoRecordRequest(item) : DoDeleteRequest(item);
  const std::lock_guard lock(callLock_);
  PlaceLastErrorCode(code);
}

void TRecorderDLL::PushChannelList(bool WithPosition) {
  if (WithPosition ? !entries_.GetChannelInformationEx : !entries_.GetChannelInformation) return;
  constexpr std::int32_t LastChannelId = 99999;
  for (std::int32_t id = 0; id <= LastChannelId; ++id) {
    std::int32_t kanum = 0;
    std::string first, second;
    double position = WithPosition ? 0.0 : -2.0;
    if (OnGetChannelInfo) OnGetChannelInfo(id, kanum, first, second, position);
    if (kanum == 0) continue;
    const std::string shortName = Utf8ToWin1252(first);
    const std::string longName = Utf8ToWin1252(second);
    const std::lock_guard lock(callLock_);
    if (WithPosition) {
      entries_.GetChannelInformationEx(id, kanum, shortName.c_str(), longName.c_str(), position);
    } else {
      entries_.GetChannelInformation(id, kanum, shortName.c_str(), longName.c_str());
    }
  }
}

void TRecorderDLL::CheckConnectStatus() {
  {
    const std::lock_guard lock(callLock_);
    if (!entries_.GetRecorderConnectStatus) return;
    QvBool8 connected = SyncAfterInit ? 1 : 0;
    entries_.GetRecorderConnectStatus(&connected);
    SyncAfterInit = connected != 0;
  }
  if (SyncAfterInit) PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID);
}

void TRecorderDLL::Shutdown() {
  {
    const std::lock_guard lock(callLock_);
    if (Initialized && module_ && entries_.RecorderInterfaceShutingDown) {
      entries_.RecorderInterfaceShutingDown();
    }
    if (module_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      entries_ = {};
      module_.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  TRecorder::Shutdown();
}

}  // namespace qv
