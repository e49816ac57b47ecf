/*
 * Connects the main thread with the recorder task thread. Commands change the shared lists or
 * queue a task, then wake or resume the thread; the thread reports back through the callbacks
 * wired in the constructor and through lists that Tick empties on each heartbeat. Changes to data
 * the thread works with are made inside a BeginPause/EndPause pair, and the recorder lists are
 * changed under TaskLock as well. The channel line-up has a lock of its own, because look-ups come
 * from several threads. At the end PrepareShutdown should run before the destructor, which
 * otherwise tells the recorder windows to go itself.
 */
#include "recording/manager/recorders.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/support/error_codes.h"
#include "platform/core/program_messages.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/tvcard/wendrake_event_sink.h"

namespace qv {

// The thread object is handed references to lists_ and lookup_, so both must be declared before
// thread_: they are then built first and destroyed last. The callbacks test the On... handlers
// when called, not here, so the host can install them after construction.
TRecorders::TRecorders() : lookup_(BroadcastData), thread_(std::make_unique<TRecTaskManager>(lists_, lookup_)) {
  TRecTaskCallbacks& calls = thread_->Callbacks;
  calls.KanumOfChannel = [this](std::int32_t id) { return KanumOfChannel(id); };
  calls.ChannelOfKanum = [this](std::int32_t kanum) { return ChannelOfKanum(kanum); };
  calls.FindRecord = [this](const TSIFI& item) { return OnFindRecord ? OnFindRecord(item) : nullptr; };
  // Reports only whether the host has installed an add handler; nothing is added.
  calls.CanAddRecord = [this] { return static_cast<bool>(OnAddRecord); };
  calls.AddResult = [this](TRec& rec, std::int32_t id, std::int32_t extra, std::int32_t code) {
    if (OnAddResult) OnAddResult(rec, id, extra, code);
  };
  calls.DeleteResult = [this](TRec& rec, std::int32_t id, std::int32_t code) {
    if (OnDeleteResult) OnDeleteResult(rec, id, code);
  };
  calls.QueueAddRecord = [this](TRec& rec, std::int32_t leftOut, bool force, std::int32_t extra) {
    QueueAddRecord(rec, leftOut, force, extra);
  };
  calls.MirrorAddedRecord = [this](TRec& rec, std::int32_t leftOut, std::int32_t extra) {
    MirrorAddedRecord(rec, leftOut, extra);
  };
  calls.MirrorDeletedRecord = [this](TRec& rec, std::int32_t leftOut, std::int32_t flag) {
    MirrorDeletedRecord(rec, leftOut, flag);
  };
  calls.LogTaskError = [this](std::int32_t id, std::int32_t code, const std::string& text) {
    LogTaskError(id, code, text);
  };
  calls.ShowRecorderMessage = [this](TRecorder& recorder, const std::string& text, std::int32_t type) {
    ShowRecorderMessage(recorder, text, type);
  };
}

// Ends the task thread before the members it refers to are destroyed. The steps must keep their
// order: the windows go first, then the thread is let run, told to end and waited for.
TRecorders::~TRecorders() {
  tvCardSink_.reset();
  programEnding_ = true;
  // Without PrepareShutdown the recorder windows are still there; the thread's way out waits
  // for them to go.
  if (thread_->RecorderWindowsExist()) HandleMessage(WM_QV_RECORDERSCHANGED, 0, rcFinalising);
  thread_->Resume();
  thread_->Terminate();
  // If the thread ends within the 5000 ms, thread_ is destroyed normally with the other members.
  // Otherwise its ownership moves to AbandonTaskThread, so that the member destructor no longer
  // touches a running thread.
  if (thread_->WaitFor(AbandonCallAfterMs)) return;
  Log(1, "recorder task thread did not end, a recorder call is given up");
  AbandonTaskThread(std::move(thread_));
}

void TRecorders::Log(std::uint8_t Kind, const std::string& Text) {
  if (OnLog) OnLog(this, Kind, Text);
}

std::string TRecorders::Text(std::int32_t Id) const { return OnGetText ? OnGetText(Id) : std::string(); }

// Looked up at each use, so Dialogs may be set or cleared at any time on the main thread. The
// pointer is borrowed, not owned.
TRecorderDialogs& TRecorders::UsedDialogs() {
  static TRecorderDialogs platformDialogs;
  return Dialogs != nullptr ? *Dialogs : platformDialogs;
}

void TRecorders::LogTaskError(std::int32_t /*RecorderID*/, std::int32_t Code, const std::string& Text) {
  Log(Code != 0 ? 1 : 2, Text);
}

// Comes from the task thread, while dialogs belong to the main thread, hence Synchronize. The
// lambda holds Recorder and Text by reference, so it must have run before this method returns.
void TRecorders::ShowRecorderMessage(TRecorder& Recorder, const std::string& Text, std::int32_t DialogType) {
  Synchronize([&] { UsedDialogs().ShowRecorderMessage(Recorder.Name + "\n\n" + Text, DialogType); });
}

// --- channels

void TRecorders::AssignChannels(const std::vector<const TChannel*>& Channels) {
  // The copies are made before the pause, so the thread is held up and the lock is taken only for
  // a quick move.
  std::vector<TSmartChannel> copies(Channels.size());
  for (std::size_t i = 0; i < Channels.size(); ++i) copies[i].Assign(Channels[i]);
  thread_->BeginPause();
  {
    const std::lock_guard guard(channelLock_);
    channels_ = std::move(copies);
  }
  thread_->EndPause();
}

void TRecorders::SetChannelPositions(const std::vector<std::string>* Lines) {
  if (Lines == nullptr) return;
  // Two tables hold the same positions: this one answers the manager's queries, the other belongs
  // to the task thread and is replaced only while that thread pauses. Both must be updated
  // together.
  channelPositions_.Assign(*Lines);
  thread_->BeginPause();
  thread_->Positions.Assign(*Lines);
  thread_->EndPause();
}

// Gives 0 for a channel that is not in the line-up, so callers can't tell that from a channel
// whose Kanum is 0. With duplicate IDs the first entry wins.
std::int32_t TRecorders::KanumOfChannel(std::int32_t ChannelId) const {
  const std::lock_guard guard(channelLock_);
  for (const TSmartChannel& channel : channels_) {
    if (channel.ID == ChannelId) return channel.Kanum;
  }
  return 0;
}

std::int32_t TRecorders::ChannelOfKanum(std::int32_t Kanum) const {
  const std::lock_guard guard(channelLock_);
  for (const TSmartChannel& channel : channels_) {
    if (channel.Kanum == Kanum) return channel.ID;
  }
  return 0;
}

// An unknown channel leaves all four outputs as the caller set them, so the caller must initialise
// them to recognise a miss.
void TRecorders::GetChannelInfo(std::int32_t ChannelId, std::int32_t& Kanum, std::string& FirstName,
                                std::string& SecondName, double& Position) const {
  const std::lock_guard guard(channelLock_);
  for (const TSmartChannel& channel : channels_) {
    if (channel.ID != ChannelId) continue;
    Kanum = channel.Kanum;
    FirstName = channel.NameShort;
    SecondName = channel.NameLong;
    if (Position != -2.0) Position = channelPositions_.PositionOf(ChannelId);
    return;
  }
}

// --- queries

bool TRecorders::AllRecordersInitialized() {
  // With no active recorder the answer is true, since all_of holds for an empty range.
  TCriticalSectionGuard guard(lists_.TaskLock);
  return std::all_of(lists_.ActiveRecorders.begin(), lists_.ActiveRecorders.end(),
                     [](const TRecorder* each) { return each->Initialized.load(); });
}

// The first entry of ActiveRecorders is the primary one by position; -1 means that none is active.
std::int32_t TRecorders::GetPrimaryRecorderID() {
  TCriticalSectionGuard guard(lists_.TaskLock);
  return lists_.ActiveRecorders.empty() ? -1 : lists_.ActiveRecorders.front()->RecorderID;
}

TRecorder* TRecorders::FindRecorder(std::int32_t RecorderID) {
  if (RecorderID == 0) {
    TCriticalSectionGuard guard(lists_.TaskLock);
    return lists_.ActiveRecorders.empty() ? nullptr : lists_.ActiveRecorders.front();
  }
  return lists_.FindListed(RecorderID);
}

// Compares exactly, including case, unlike the kind names in recorder.ini.
TRecorder* TRecorders::FindRecorderByFolder(const std::string& FolderName) const {
  for (const auto& recorder : lists_.Recorders) {
    if (recorder->FolderName == FolderName) return recorder.get();
  }
  return nullptr;
}

std::string TRecorders::GetRecorderName(std::int32_t RecorderID) {
  const TRecorder* recorder = FindRecorder(RecorderID);
  return recorder != nullptr ? recorder->Name : std::string();
}

bool TRecorders::HasSetupDialog(std::int32_t RecorderID) {
  const TRecorder* recorder = FindRecorder(RecorderID);
  return recorder != nullptr && recorder->HasSetupDialog;
}

// An ID above 0 asks that one recorder; 0 or less asks whether at least one active recorder can.
// So 0 does not mean the primary recorder here, as it does in FindRecorder.
bool TRecorders::CanHandleRemind(std::int32_t RecorderID) {
  if (RecorderID > 0) {
    TRecorder* recorder = FindRecorder(RecorderID);
    return recorder != nullptr && recorder->CanHandleRemind();
  }
  // Asked without TaskLock: a recorder's answer may take its own lock.
  std::vector<TRecorder*> active;
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    active = lists_.ActiveRecorders;
  }
  return std::any_of(active.begin(), active.end(), [](TRecorder* each) { return each->CanHandleRemind(); });
}

int TRecorders::CountSelectableActive() {
  TCriticalSectionGuard guard(lists_.TaskLock);
  return static_cast<int>(std::count_if(lists_.SelectableRecorders.begin(), lists_.SelectableRecorders.end(),
                                        [](const TSelectableRecorder& each) { return each.second->Active.load(); }));
}

// --- commands

std::int32_t TRecorders::ShowRecorderSetup(std::int32_t RecorderID) {
  TRecorder* recorder = FindRecorder(RecorderID);
  if (recorder == nullptr) return 2;
  const std::int32_t result = recorder->ShowSetup();
  // A recorder busy with a task says so rather than keep the window waiting.
  if (result == RecBusy) UsedDialogs().ShowRecorderMessage(recorder->Name + "\n\n" + GetErrorCodeText(RecBusy), 0);
  return result;
}

// A recorder that does not exist counts as set up, so a stale ID does not hold the caller back.
bool TRecorders::EnsureRecorderSetup(std::int32_t RecorderID, bool MayShowDialog) {
  TRecorder* recorder = FindRecorder(RecorderID);
  return recorder == nullptr || recorder->EnsureSetup(MayShowDialog);
}

// Appends the recorder, so the present primary stays in front: with A and B active, activating C
// gives A, B, C. Doing it again adds no second entry but still requests an init pass. The request
// is set before EndPause so that the resumed thread finds it.
void TRecorders::ActivateRecorder(std::int32_t RecorderID) {
  TRecorder* recorder = FindRecorder(RecorderID);
  if (recorder == nullptr) return;
  thread_->BeginPause();
  {
    TCriticalSectionGuard guard(lists_.TaskLock);
    if (!lists_.IsActive(recorder)) lists_.ActiveRecorders.push_back(recorder);
    recorder->Active = true;
  }
  UpdatePrimaryFlags();
  lists_.InitPassRequested = true;
  thread_->EndPause();
  Log(2, "init Recorder " + recorder->FolderName);
}

// Moves the recorder to the front, activating it if it was not active: A, B, C becomes C, A, B
// when C is chosen. Erasing first keeps it from being listed twice. An unknown ID leaves the order
// alone and just refreshes the flags.
void TRecorders::SetPrimaryRecorder(std::int32_t RecorderID) {
  if (TRecorder* recorder = FindRecorder(RecorderID)) {
    thread_->BeginPause();
    {
      TCriticalSectionGuard guard(lists_.TaskLock);
      std::erase(lists_.ActiveRecorders, recorder);
      lists_.ActiveRecorders.insert(lists_.ActiveRecorders.begin(), recorder);
      recorder->Active = true;
    }
    lists_.InitPassRequested = true;
    thread_->EndPause();
  }
  UpdatePrimaryFlags();
}

// Derives each Primary flag from the list order, so it must run after every change to that order.
// With an empty list the loop body, and with it front(), is not reached.
void TRecorders::UpdatePrimaryFlags() {
  TCriticalSectionGuard guard(lists_.TaskLock);
  for (TRecorder* recorder : lists_.ActiveRecorders) recorder->Primary = recorder == lists_.ActiveRecorders.front();
}

// Flag and list change under one lock so that a reader holding TaskLock sees them agree. Setting
// the same value twice adds no duplicate.
void TRecorders::SetRecorderSelectable(TRecorder& Recorder, bool Value) {
  TCriticalSectionGuard guard(lists_.TaskLock);
  Recorder.Selectable = Value;
  const bool listed = std::any_of(lists_.SelectableRecorders.begin(), lists_.SelectableRecorders.end(),
                                  [&](const TSelectableRecorder& each) { return each.second == &Recorder; });
  if (Value && !listed) lists_.SelectableRecorders.emplace_back(Recorder.Name, &Recorder);
  if (!Value) lists_.RemoveSelectable(&Recorder);
}

void TRecorders::SwitchOnRecorder(std::int32_t RecorderID) { QueueRecorderTask(tkSwitchOn, RecorderID); }

// Listener windows are told before the task is queued, so they can let go of the recorder ahead of
// its shutdown. Wake comes last, when both the task and the init request are in place for the
// thread to find.
void TRecorders::FinalizeRecorder(std::int32_t RecorderID) {
  SendToWindows(WM_QV_RECORDERSCHANGED, static_cast<WPARAM>(RecorderID), rcFinalising);
  QueueRecorderTask(tkFinalise, RecorderID);
  lists_.InitPassRequested = true;
  thread_->Wake();
}

void TRecorders::SwitchOffRecorder(std::int32_t RecorderID) {
  SendToWindows(WM_QV_RECORDERSCHANGED, static_cast<WPARAM>(RecorderID), rcFinalising);
  QueueRecorderTask(tkSwitchOff, RecorderID);
  lists_.InitPassRequested = true;
  thread_->Wake();
}

// --- heartbeat and shutdown

void TRecorders::Tick() {
  // exchange reads and clears the flag in one step, so a change reported right afterwards is kept
  // for the next heartbeat instead of being lost.
  if (lists_.RecordersChanged.exchange(false)) PostToWindows(WM_QV_RECORDERSCHANGED, 0, rcChanged);
  // Takes one waiting recorder at a time and releases TaskLock before creating its window, so the
  // thread is not blocked by that call. If A is busy in the list A, B, it goes to the end, giving
  // B, A, and the loop stops; the next heartbeat starts with B.
  for (;;) {
    TRecorder* recorder = nullptr;
    {
      TCriticalSectionGuard guard(lists_.TaskLock);
      if (lists_.WindowPending.empty()) break;
      recorder = lists_.WindowPending.front();
      lists_.WindowPending.erase(lists_.WindowPending.begin());
    }
    thread_->SetRecorderWindowsExist(true);
    if (!recorder->CreateRecorderWindow()) {
      // Busy with a task: the next heartbeat tries again, this one goes on.
      TCriticalSectionGuard guard(lists_.TaskLock);
      lists_.WindowPending.push_back(recorder);
      break;
    }
  }
  RouteDeferredCallbacks();
  // Retry states are applied before finished tasks, so that within one heartbeat a task's final
  // state overwrites an earlier retry state and not the reverse.
  ApplyRetryStates();
  if (thread_->FinishedPending()) ProcessFinishedTasks();
}

// Gives running work up to 10000 ms to finish, then tells the windows and saves the recorder
// choices whether or not the thread is still busy.
void TRecorders::PrepareShutdown() {
  programEnding_ = true;
  thread_->BeginPause();
  const std::uint64_t deadline = GetTickCount64() + ShutdownWaitMs;
  thread_->Resume();
  while (thread_->Busy() && GetTickCount64() < deadline) {
    // Messages are handled during the wait because the thread may need the main thread, for
    // instance to show a recorder's message.
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  SendToWindows(WM_QV_RECORDERSCHANGED, 0, rcFinalising);
  WriteRecordersIni();
}

}  // namespace qv
