#pragma once
// TRecorders (GlobalRecorders): the recorder manager. It makes one recorder per interface
// folder from its recorder.ini, keeps the user's recorder choices in recorders.ini, decides
// which recorders are active and which is primary, owns the recorder task thread and its task
// lists, answers the program's questions about recording and looks channels and broadcasts up
// for the recorders. Listener windows get WM_QV_RECORDERSCHANGED.
//
// Threads: everything here runs on the main thread except what the task thread calls back
// (the queueing and mirror operations of the sync pass, the channel look-ups) and
// FindBroadcastItem, which recorder threads may call. The shared lists are guarded by TaskLock
// (rec_task_lists.h); windows that walk ActiveRecorders or SelectableRecorders hold it too.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/listings/channel.h"
#include "foundation/listings/tvd.h"
#include "recording/manager/recorder_dialogs.h"
#include "recording/marks/mark_lists.h"
#include "recording/tasks/broadcast_lookup.h"
#include "recording/tasks/channel_positions.h"
#include "recording/tasks/rec_task_lists.h"
#include "recording/tasks/rec_task_manager.h"

namespace qv {

class TRecorderWendrakeEventSink;
class TRemarks;

class TRecorders : public TCommonDB {
public:
  static constexpr std::int32_t FirstAssignedId = 100;
  static constexpr int ShutdownWaitMs = 10000;
  // How long the end waits for the task thread; a recorder call still running then is given up.
  static constexpr int AbandonCallAfterMs = 5000;

  using TRecordEvent = std::function<std::int32_t(TRec& Rec, std::int32_t RecorderID, bool Flag)>;
  using TAddRecordEvent =
      std::function<std::int32_t(TRec& Rec, std::int32_t PrevRecorderID, bool Force, std::int32_t FavoriteId)>;
  using TDeleteResultEvent = std::function<void(TRec& Rec, std::int32_t RecorderID, std::int32_t Code)>;
  using TAddResultEvent = std::function<void(TRec& Rec, std::int32_t RecorderID, std::int32_t Extra, std::int32_t Code)>;
  using TFindRecordEvent = std::function<TRec*(const TSIFI& Item)>;
  using TFindOriginalEvent = std::function<TRec*(const TRec& Copy)>;
  using TLogEvent = std::function<void(TRecorders* Sender, std::uint8_t Kind, const std::string& Text)>;
  using TTextEvent = std::function<std::string(std::int32_t Id)>;

  TRecorders();
  // Ends the task thread (which shuts the active recorders down) and frees every recorder. A
  // thread still inside a recorder after AbandonCallAfterMs is left behind with what it uses.
  ~TRecorders() override;

  // --- set by the start sequence
  HWND NotifyWindow = 0;
  std::string RegistryKey;
  std::string RecordersIniPath;
  std::string InterfacesFolder;
  // The user data folder; each recorder's settings go to its "Interfaces/<folder>".
  std::string UserFolder;
  bool OnlineServiceWithheld = false;
  bool DebugSwitch = false;  // the program's "-debug"
  std::string ProgramVersion;
  std::int32_t DefaultRecorderId = 0;  // the edition's
  // The user marks store: its recordings list is walked by the sync pass, its look-ups serve
  // the mirrors.
  TRemarks* Remarks = nullptr;
  // The manager's own broadcast data base, which the day-file cache serves.
  TVD BroadcastData;
  // The program's question dialogs; the platform message box without them.
  TRecorderDialogs* Dialogs = nullptr;
  // Language texts by number.
  TTextEvent OnGetText;

  TRecordEvent OnDeleteRequested;
  TAddRecordEvent OnAddRecord;
  TDeleteResultEvent OnDeleteResult;
  TAddResultEvent OnAddResult;
  TFindRecordEvent OnFindRecord;
  TFindOriginalEvent OnFindOriginal;
  TLogEvent OnLog;
  TRecorder::TGetProxy OnGetProxy;

  // --- the shared lists (hold TaskLock() while walking them)
  TCriticalSection& TaskLock() { return lists_.TaskLock; }
  const std::vector<std::unique_ptr<TRecorder>>& Recorders() const { return lists_.Recorders; }
  const std::vector<TRecorder*>& ActiveRecorders() const { return lists_.ActiveRecorders; }
  const std::vector<TSelectableRecorder>& SelectableRecorders() const { return lists_.SelectableRecorders; }
  const TRecTaskList& TaskQueue() const { return lists_.TaskQueue; }
  const TRecTaskList& FinishedTasks() const { return lists_.FinishedTasks; }
  TRecTaskManager& TaskThread() { return *thread_; }
  TBroadcastLookup& BroadcastLookup() { return lookup_; }
  int InitCounter() const { return lists_.InitCounter; }
  bool InitPassRequested() const { return lists_.InitPassRequested; }
  void RequestInitPass() { lists_.InitPassRequested = true; }

  // --- set-up
  void AssignChannels(const std::vector<const TChannel*>& Channels);
  // Nothing for none.
  void SetChannelPositions(const std::vector<std::string>* Lines);
  void SetStatusPrefix(const std::string& Text) { thread_->SetStatusPrefix(Text); }
  void LoadInterfaces(HWND Notify);
  // A recorder made from its folder's recorder.ini; none when the file is missing or names no
  // kind this program has.
  std::unique_ptr<TRecorder> CreateRecorderFromIni(const std::string& FolderPath, const std::string& FolderName);
  // Wires the recorder's events and folders to this manager and appends it to Recorders.
  TRecorder* WireRecorder(std::unique_ptr<TRecorder> Recorder);
  void ActivateRecorders();
  void ReadRecordersIni();
  void WriteRecordersIni();
  void AssignMissingIDs();
  std::int32_t NextFreeRecorderID() const;
  void PostponeTasks(int Ms) { thread_->Postpone(Ms); }
  void StartTaskThread() { thread_->Start(); }

  // --- queries
  bool HasActiveRecorder() const { return thread_->HasActiveRecorder(); }
  bool CanSwitchChannel() const { return thread_->CanSwitchChannel(); }
  bool AllRecordersInitialized();
  std::int32_t GetPrimaryRecorderID();
  // ID 0: the first active recorder; else the last recorder with the ID.
  TRecorder* FindRecorder(std::int32_t RecorderID);
  TRecorder* FindRecorderByFolder(const std::string& FolderName) const;
  std::string GetRecorderName(std::int32_t RecorderID);
  bool HasSetupDialog(std::int32_t RecorderID);
  bool CanHandleRemind(std::int32_t RecorderID);
  int CountSelectableActive();
  std::int32_t KanumOfChannel(std::int32_t ChannelId) const;
  std::int32_t ChannelOfKanum(std::int32_t Kanum) const;
  // Position -2.0 passed in is left as it is.
  void GetChannelInfo(std::int32_t ChannelId, std::int32_t& Kanum, std::string& FirstName, std::string& SecondName,
                      double& Position) const;
  std::int32_t ChannelOfPosition(const std::string& Position) const { return channelPositions_.ChannelOf(Position); }

  // --- commands
  // The recorder's setup result (2: cancelled, as for a recorder that is not there).
  std::int32_t ShowRecorderSetup(std::int32_t RecorderID);
  bool EnsureRecorderSetup(std::int32_t RecorderID, bool MayShowDialog);
  void ActivateRecorder(std::int32_t RecorderID);
  void SetPrimaryRecorder(std::int32_t RecorderID);
  void UpdatePrimaryFlags();
  // Whether the user may choose the recorder per recording; the selectable list follows.
  void SetRecorderSelectable(TRecorder& Recorder, bool Value);
  void SwitchOnRecorder(std::int32_t RecorderID);
  void FinalizeRecorder(std::int32_t RecorderID);
  void SwitchOffRecorder(std::int32_t RecorderID);

  // --- queueing (main thread, and the task thread's sync pass)
  void QueueAddRecord(TRec& Rec, std::int32_t LeftOut, bool Force, std::int32_t Extra);
  void QueueDeleteRecord(TRec& Rec, std::int32_t LeftOut, bool WithMirrors);
  void SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, std::int32_t Target, std::int32_t LeftOut);
  void RequestSync(std::int32_t RecorderID);
  void RequestApplyItems(std::int32_t RecorderID);
  void QueueRemindEvent(const TTVDat& Cast, std::int32_t Target, std::int32_t LeftOut, bool Force);

  // --- heartbeat, results, shutdown
  void Tick();
  void ApplyRetryStates();
  void ProcessFinishedTasks();
  void ShowTaskFailure(const TRecTask& Task, const std::string& Text, bool MayMute);
  // Also tells the recorders that the program ends: their waits for outside programs stop.
  void PrepareShutdown();
  bool ConfirmCloseWithPendingTasks();

  // --- recorder messages and requests
  // The result of a WM_COPYDATA is the first non-zero one an active recorder set (the program
  // that sent it waits for it); 0 for every other message.
  LRESULT HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  std::int32_t HandleRecordRequest(TSIFI& Item, std::int32_t RecorderID);
  std::int32_t HandleDeleteRequest(TSIFI& Item, std::int32_t RecorderID);
  // Mode -1 the broadcast before Time, 0 the one running at Time, 1 the one after; any thread.
  std::unique_ptr<TSIFI> FindBroadcastItem(std::int32_t Id, std::int32_t Mode, TDateTime Time);
  void MirrorAddedRecord(TRec& Rec, std::int32_t LeftOut, std::int32_t Extra);
  void MirrorDeletedRecord(TRec& Rec, std::int32_t LeftOut, std::int32_t Flag);
  // The program log: kind 1 for a code, else plain.
  void LogTaskError(std::int32_t RecorderID, std::int32_t Code, const std::string& Text);

private:
  void Log(std::uint8_t Kind, const std::string& Text);
  std::string Text(std::int32_t Id) const;
  TRecorderDialogs& UsedDialogs();
  void QueueTask(std::unique_ptr<TRecTask> Task, bool AtFront = false);
  void QueueRecorderTask(std::int32_t Kind, std::int32_t RecorderID);
  void TellRecordingsChanged();
  void ActivateNamedRecorders(const std::string& List);
  void StopRecorderWindow(TRecorder& Recorder);
  // Passes a plug-in's callback on to an active, initialised recorder; one it could not take
  // yet waits for the next heartbeat.
  void RouteCallback(std::int32_t RecorderID, const TRecorderMessage& Message);
  void RouteDeferredCallbacks();
  void ShowRecorderMessage(TRecorder& Recorder, const std::string& Text, std::int32_t DialogType);
  void ApplyTaskState(const TRec& Copy, TRec& Original) const;

  TRecTaskLists lists_;
  TBroadcastLookup lookup_;
  std::unique_ptr<TRecTaskManager> thread_;
  // The channel line-up and positions; replaced on the main thread while the task thread and
  // recorder threads look up.
  mutable std::mutex channelLock_;
  std::vector<TSmartChannel> channels_;
  TChannelPositions channelPositions_;
  bool processingFinished_ = false;
  std::atomic<bool> programEnding_ = false;
  // The TV-card recorder's connection to its scheduler's change event; main thread only.
  std::unique_ptr<TRecorderWendrakeEventSink> tvCardSink_;
  // Callbacks a busy recorder could not take; main thread only.
  std::vector<std::pair<std::int32_t, TRecorderMessage>> deferredCallbacks_;
};

}  // namespace qv
