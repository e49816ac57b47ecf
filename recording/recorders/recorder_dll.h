#pragma once
// TRecorderDLL, the recorder kind "rct_dll": a recorder plug-in library in the interface
// folder, driven through the exports of recorder_plugin_api.h. What it can do follows from the
// exports the library offers.
//
// Calls into the library from the task thread and from the main thread are serialised by one
// lock, so a plug-in never sees two at once. The exports are read under the lock their call
// holds, and the library is unloaded under it, so that no call reaches a library that is gone.
// The main thread never waits long behind a slow call of the task thread: a user's command
// waits at most MainThreadWaitMs and then answers "busy"; a callback or the heartbeat does not
// wait at all and asks to be called again.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/core/library.h"
#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv {

// The characters a title loses before it reaches a plug-in (UTF-8; § and ° included).
inline constexpr char PluginTitleCharacters[] = "&$\xC2\xA7\"*\xC2\xB0#\\><|~=[]{}";

class TRecorderDLL : public TRecorder {
public:
  // How long a main-thread call waits for a call of the task thread to end.
  static constexpr int MainThreadWaitMs = 200;
  // A plug-in that never ends its enumeration still ends here.
  static constexpr int MaxEnumeratedItems = 100000;

  TRecorderDLL();
  // A call still running in the library (abandoned at the program's end) keeps the library and
  // its lock: the calling thread stops for good when the call returns.
  ~TRecorderDLL() override;

  void DestroyRecorderWindow() override;
  std::int32_t EnumerateItems() override;
  void Shutdown() override;
  std::int32_t ReadChannelList() override;
  std::int32_t Initialize() override;
  bool CreateRecorderWindow() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t HandleRemindEvent(TSIFI& Item) override;
  bool CanHandleRemind() override { return handlesRemind_; }
  std::int32_t ShowSetup() override;
  void HandleMessage(TRecorderMessage& Message) override;
  std::int32_t SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) override;

  bool Loaded();

private:
  struct TEntryPoints {
    QvRecordExternalItem* RecordExternalItem = nullptr;
    QvDeleteExternalItem* DeleteExternalItem = nullptr;
    QvSendRecordItem* SendRecordItem = nullptr;
    QvSendDeleteItem* SendDeleteItem = nullptr;
    QvEnumerateItems* EnumerateItems = nullptr;
    QvEnumerateItemList* EnumerateItemList = nullptr;
    QvEnumerateItemList2* EnumerateItemList2 = nullptr;
    QvHandleRemindEvent* HandleRemindEvent = nullptr;
    QvRecorderInterfaceInitiating* RecorderInterfaceInitiating = nullptr;
    QvRecorderInterfaceInitiating2* RecorderInterfaceInitiating2 = nullptr;
    QvRecorderInterfaceShutingDown* RecorderInterfaceShutingDown = nullptr;
    QvCallSetup* CallSetup = nullptr;
    QvCreateRecorderWindow* CreateRecorderWindow = nullptr;
    QvDestroyRecorderWindow* DestroyRecorderWindow = nullptr;
    QvGetInterfaceDetails* GetInterfaceDetails = nullptr;
    QvGetCallbackInit* GetCallbackInit = nullptr;
    QvGetCallbackInit2* GetCallbackInit2 = nullptr;
    QvPlaceLastErrorCode* PlaceLastErrorCode = nullptr;
    QvGetChannelInformation* GetChannelInformation = nullptr;
    QvGetChannelInformationEx* GetChannelInformationEx = nullptr;
    QvGetQualityLevels* GetQualityLevels = nullptr;
    QvGetRecorderConnectStatus* GetRecorderConnectStatus = nullptr;
    QvSwitchChannel* SwitchChannel = nullptr;
    QvGetCustomTVChannelList* GetCustomTVChannelList = nullptr;
    QvPersonalFolderName* PersonalFolderName = nullptr;
  };
  // The library, its exports and the lock of every call; left alive when a call outlives the
  // recorder.
  struct TPlugin {
    std::recursive_mutex Lock;
    std::unique_ptr<TLibrary> Module;
    TEntryPoints Entries;
    bool WindowOpen = false;
    std::atomic<bool> Abandoned = false;
  };
  using TPluginLock = std::unique_lock<std::recursive_mutex>;

  // The lock for a call from the main thread: taken within MainThreadWaitMs, or not at all.
  TPluginLock MainThreadLock();
  // Calls an export (bound, the lock held); a call that returns after the recorder was given
  // up ends its thread's work here, before it can touch the recorder.
  template <class TExport, class... TArgs>
  auto Invoke(TExport* Export, TArgs... Args);

  void BindEntryPoints();
  void ReadInterfaceDetails();
  void ReadQualityLevels();
  // Carries the item to one export; copies back what the plug-in may change.
  std::int32_t CarryItem(TSIFI& Item, QvRecordExternalItem* TEntryPoints::*Export,
                         const char* Call, bool takesQuality);
  void PlaceLastErrorCode(std::int32_t Code);
  std::int32_t EnumerateRecords(std::vector<std::unique_ptr<TSIFI>>& Items);
  // The callbacks; false when the plug-in was busy and the callback must come again.
  bool FetchRequest(QvSendRecordItem* TEntryPoints::*Export, bool Record);
  bool PushChannelList(bool WithPosition);
  bool CheckConnectStatus();
  void Unload();

  std::unique_ptr<TPlugin> plugin_;
  std::atomic<bool> handlesRemind_ = false;
};

}  // namespace qv
