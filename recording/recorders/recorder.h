#pragma once
// TRecorder: one recorder interface folder (a recording program, device, service or plug-in
// library). Each kind of recorder is a subclass that overrides the operations it supports; the
// base keeps what all kinds share and answers everything else with "not implemented".
// Results are program error codes, 0 for success.
//
// Threads: the recorder task thread calls ClearItems, EnumerateItems, Shutdown, Initialize,
// DeleteRecord, AddRecord, HandleRemindEvent, LoadChannelMap and SwitchChannel; the main thread
// the window, dialog and message operations. The line lists, Items and the channel-map tables
// are shared: their users hold the recorder manager's lock, which it hands every recorder as
// LineLock, so that lines a kind adds on either thread go in under it too. The state flags are
// written on one thread and read on the other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/time/date_time_utils.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/threads.h"
#include "recording/marks/sifi.h"
#include "recording/recorders/channel_map.h"

namespace qv {

class TRunProcessThread;
class TxmlParser;

struct TQualityLevel {
  std::int32_t Id = 0;
  std::string Text;
  bool IsDefault = false;
};

// A line of one of the recorder's logs and queues, with its number (an error code or a dialog
// type, as the list says).
struct TRecorderLine {
  std::string Text;
  std::int32_t Value = 0;
};
using TRecorderLines = std::vector<TRecorderLine>;

// A window message routed to a recorder.
struct TRecorderMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
// The Result of a routed message the recorder could not take yet: the manager passes it again.
inline constexpr LRESULT RecorderMessageAgain = 1;

// How long the runners wait for an outside program at most.
inline constexpr std::int64_t ProgramTimeLimitMs = 120000;

class TRecorder;

// Holds the recorder's LineLock, when it has one, while Items, the channel-map tables or the
// line lists are read or changed.
class TSharedListsGuard {
public:
  explicit TSharedListsGuard(const TRecorder& Recorder);
  ~TSharedListsGuard();
  TSharedListsGuard(const TSharedListsGuard&) = delete;
  TSharedListsGuard& operator=(const TSharedListsGuard&) = delete;

private:
  TCriticalSection* lock_;
};

class TRecorder {
public:
  using TItemRequest = std::function<std::int32_t(TSIFI& Item, std::int32_t RecorderID)>;
  using TFindBroadcast =
      std::function<std::unique_ptr<TSIFI>(std::int32_t Id, std::int32_t Mode, TDateTime Time)>;
  using TGetChannelInfo = std::function<void(std::int32_t ChannelId, std::int32_t& Kanum,
                                             std::string& FirstName, std::string& SecondName,
                                             double& Position)>;
  using TMapId = std::function<std::int32_t(std::int32_t Id)>;
  using TGetProxy = std::function<void(std::string& Host, std::string& User, std::string& Port,
                                       std::string& Kind, std::string& Password)>;
  using TProgramFinished = std::function<void(bool Success, const std::string& ErrorText)>;

  TRecorder();
  virtual ~TRecorder();
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // Identity and folders.
  std::int32_t RecorderID = 0;
  std::string FolderName;
  std::string InterfaceFolder;  // recorder.ini, the plug-in library, the logo
  std::string SettingsFolder;   // per user: setup.xml, ChannelMap.xml
  std::string DllName;
  std::string Name;
  bool Named = false;
  std::string Version;
  std::string Description;
  std::string VendorUrl;
  std::string SetupFile;
  std::string ProgramVersion;
  HWND NotifyWindow = 0;

  // State.
  std::atomic<bool> Initialized = false;
  std::atomic<bool> Active = false;
  std::atomic<bool> Primary = false;
  bool ProgramRunning = false;
  std::atomic<bool> RunningAndWaiting = false;
  std::optional<std::vector<std::unique_ptr<TSIFI>>> Items;
  // Items lacks entries the recorder listed but that could not be read: a sync then removes
  // and sends again nothing that Items does not hold, as it may be one of them.
  std::atomic<bool> ItemsIncomplete = false;
  std::optional<std::vector<TQualityLevel>> QualityLevels;
  std::unique_ptr<TChnMapTable> ChannelPresets;
  std::unique_ptr<TChnMapTable> ChannelAllocation;
  TDateTime LastMessageTime = 0;
  TDateTime MessagesMutedUntil = 0;
  std::uint8_t KindCode = 0;  // 2 plug-in, 3 script, 6 Magix
  std::int32_t StateValue = 0;
  std::string LastErrorText;
  std::int32_t LastQualityId = -1;

  // setup.xml "recorder/settings/generic".
  std::int32_t TimeRetryOnError = 60;  // seconds
  std::int32_t TimeRetryAfterBoot = 30;
  std::int32_t MaxRetriesOnError = 5;

  // Behaviour and capabilities, from recorder.ini, recorders.ini or the kind.
  bool HandleRemind = true;
  bool Selectable = true;
  bool SyncToOther = false;
  bool SupportsSelectable = true;
  bool SupportsSyncToOther = true;
  bool MultipleRecordings = false;
  bool SupportsChannelMap = false;
  bool CanReadChannels = false;
  bool DebugInfo = false;
  bool CanAddRecord = false;
  bool CanDeleteRecord = false;
  bool CanEnumerate = false;
  bool ShowsOwnRecordings = false;
  bool HasSetupDialog = false;
  bool HasQualityLevels = false;
  bool CanSwitchChannel = false;
  bool PushesItems = false;
  bool CleanUpFinished = true;
  std::int32_t KeepDays = 14;
  bool DeleteMissingOnSync = false;
  bool SyncAfterInit = true;
  std::int32_t InitDelay = 100;  // ms

  // Logs and queues.
  TRecorderLines StatusLog;        // value 0
  TRecorderLines ErrorLog;         // value: error code
  TRecorderLines PendingMessages;  // value: dialog type
  TRecorderLines PendingErrors;    // value: error code
  // The recorder manager's lock of the line lists; none for a recorder on its own.
  TCriticalSection* LineLock = nullptr;
  // Appends a line to one of the four lists under LineLock; Items and the channel-map tables
  // are read and changed under it too (TSharedListsGuard).
  void AddLine(TRecorderLines& Lines, const std::string& Text, std::int32_t Value);

  // Events, set by the recorder manager.
  TItemRequest OnRecordRequest;
  TItemRequest OnDeleteRequest;
  TFindBroadcast OnFindBroadcast;
  TGetChannelInfo OnGetChannelInfo;
  TMapId OnChannelToKanum;
  TMapId OnKanumToChannel;
  TGetProxy OnGetProxy;
  TProgramFinished OnProgramFinished;
  // True once the program is ending: waits for outside programs stop then.
  std::function<bool()> OnProgramEnding;

  // The operations a kind overrides.
  virtual void RequestSync();
  virtual void RunProgram(const std::string& ProgramFile, const std::string& Parameters, bool Wait,
                          std::uint16_t WindowState);
  virtual void ClearItems();
  virtual void DestroyRecorderWindow() {}
  virtual std::int32_t EnumerateItems();
  virtual void Shutdown();
  virtual std::int32_t ReadChannelList();
  virtual std::int32_t Initialize();
  // False when the recorder is busy: the heartbeat asks again.
  virtual bool CreateRecorderWindow() { return true; }
  virtual std::int32_t DeleteRecord(TSIFI& Item);
  virtual std::int32_t AddRecord(TSIFI& Item);
  virtual std::int32_t DoDeleteRequest(TSIFI& Item);
  virtual std::int32_t DoRecordRequest(TSIFI& Item);
  virtual std::int32_t HandleRemindEvent(TSIFI& Item);
  virtual bool CanHandleRemind() { return false; }
  virtual std::int32_t ShowSetup();
  virtual bool EnsureSetup(bool /*MayShowDialog*/) { return true; }
  virtual void ShowRecordings(HWND /*Owner*/) {}
  virtual void ProgramFinished(TRunProcessThread& Sender);
  virtual void HandleMessage(TRecorderMessage& /*Message*/) {}
  virtual void RequestApplyItems();
  virtual std::int32_t ReadPrivateSettings(TxmlParser& /*Document*/) { return 0; }
  virtual std::int32_t WritePrivateSettings(TxmlParser& /*Document*/) { return 0; }
  virtual std::int32_t LoadChannelMap(const std::string& FileName);
  virtual std::int32_t SaveChannelMap(const std::string& FileName);
  virtual std::int32_t SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item);
  virtual void ShowMainWindow();
  virtual void Log(const void* Sender, std::int32_t DialogType, const std::string& Text);
  virtual void NotifyChannelSwitched(std::int32_t ChannelId, std::int32_t Kanum);

  // setup.xml in the settings folder.
  std::int32_t ReadSetup();
  std::int32_t WriteSetup();
  // The settings folder, made when missing; empty (and a pending error) when it cannot be made.
  std::string GetSettingsFolder();

  void MapChannelToRecorder(TSIFI& Item) const;
  void MapRecorderToChannel(TSIFI& Item) const;
  std::int32_t ResolveItemChannels();
  std::unique_ptr<TSIFI> RequestBroadcastItem(std::int32_t Id, std::int32_t Mode, TDateTime Time);
  // A KANUM as outside programs read it: at least seven digits, leading zeros.
  static std::string KanumText(std::int32_t Kanum);
  static void StripCharacters(const std::string& Text, const std::string& Characters,
                              std::string& Result);

  // Starts an outside program on this thread and waits for it (at most ProgramTimeLimitMs).
  // The program's exit code once it ended; with Wait false, 0 when it still runs after 400 ms.
  // A program that cannot start gives 281005010 and one that outlives the limit 281005048, so
  // that neither reads as a planned recording.
  std::uint32_t RunProgramAndWait(const std::string& ProgramFile, bool Wait,
                                  const std::string& Parameters, std::uint16_t WindowState);
  // Opens a program or document the way the desktop does: 0, a shell error number 1..32, or
  // 281000000.
  std::int32_t StartProgramByShell(const std::string& Program, const std::string& Parameters);

protected:
  void AddPendingError(const std::string& Text, std::int32_t Code);
  std::string SettingsFile(const std::string& FileName);

private:
  // The runner of RunProgram, freed by this recorder once its report is in (or with it).
  std::unique_ptr<TRunProcessThread> runner_;
  std::unique_ptr<TRunProcessThread> finishedRunner_;
};

}  // namespace qv
