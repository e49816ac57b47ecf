#pragma once
// TRecorderDLL, the recorder kind "rct_dll": a recorder plug-in library in the interface
// folder, driven through the exports of recorder_plugin_api.h. What it can do follows from the
// exports the library offers. Calls into the library from the task thread and from the main
// thread are serialised here, so a plug-in never sees two at once.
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
  TRecorderDLL();
  ~TRecorderDLL() override;

  void DestroyRecorderWindow() override;
  std::int32_t EnumerateItems() override;
  void Shutdown() override;
  std::int32_t ReadChannelList() override;
  std::int32_t Initialize() override;
  void CreateRecorderWindow() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t HandleRemindEvent(TSIFI& Item) override;
  bool CanHandleRemind() override;
  std::int32_t ShowSetup() override;
  void HandleMessage(TRecorderMessage& Message) override;
  std::int32_t SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) override;

  bool Loaded() const { return module_ != nullptr; }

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

  void BindEntryPoints();
  void ReadInterfaceDetails();
  void ReadQualityLevels();
  // Carries the item to one export; copies back what the plug-in may change.
  std::int32_t CarryItem(TSIFI& Item, QvRecordExternalItem* Export, const char* Call,
                         bool takesQuality);
  void PlaceLastErrorCode(std::int32_t Code);
  std::int32_t EnumerateRecords();
  void FetchRequest(QvSendRecordItem* Export, bool Record);
  void PushChannelList(bool WithPosition);
  void CheckConnectStatus();

  std::recursive_mutex callLock_;
  std::unique_ptr<TLibrary> module_;
  TEntryPoints entries_;
};

}  // namespace qv
