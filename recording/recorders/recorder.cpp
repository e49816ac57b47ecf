/*
 * Gives the shared behaviour of recorders: requests to the main window, logs, the item list,
 * settings folder and start and end of use. Requests are posted as window messages carrying the
 * recorder's id, so the caller does not wait for them to be handled. Operations a kind does not
 * support still translate the item's channel before answering that they are not implemented.
 * Shared lists are changed under the manager's lock, taken through a small guard.
 */
#include "recording/recorders/recorder.h"

#include <cstdio>
#include <filesystem>

#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/core/program_messages.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/recorders/run_process_thread.h"

namespace qv {


TRecorder::TRecorder() = default;

TRecorder::~TRecorder() {
  // A program still running goes on; its runner must not report to a recorder that is gone.
  runner_.reset();
  finishedRunner_.reset();
  Initialized = false;
}

void TRecorder::RequestSync() {
  PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reSynchronise, RecorderID);
}

void TRecorder::RequestApplyItems() {
  PostMessage(NotifyWindow, WM_QV_RECORDEREVENT, reInitialisePass, RecorderID);
}

void TRecorder::ShowMainWindow() {
  PostMessage(NotifyWindow, WM_QV_SHOWMAINWINDOW, mwrRecorder, AllOnesLParam);
}

void TRecorder::NotifyChannelSwitched(std::int32_t ChannelId, std::int32_t Kanum) {
  // A KANUM other than 0 takes precedence; the channel id is sent only without one.
  if (Kanum != 0) {
    PostMessage(NotifyWindow, WM_QV_RECCHANNELBYPOS, static_cast<WPARAM>(Kanum), RecorderID);
  } else {
    PostMessage(NotifyWindow, WM_QV_RECCHANNELBYID, static_cast<WPARAM>(ChannelId), RecorderID);
  }
}

void TRecorder::Log(const void* /*Sender*/, std::int32_t DialogType, const std::string& Text) {
  AddLine(PendingMessages, Text, DialogType);
}

void TRecorder::ClearItems() {
  const TSharedListsGuard guard(*this);
  // Leaves Items without a value, which differs from an empty list. The incomplete flag describes
  // that list, so both are reset under one lock.
  Items.reset();
  ItemsIncomplete = false;
}

std::int32_t TRecorder::EnumerateItems() {
  ClearItems();
  return 0;
}

// The setup is written while the recorder still counts as initialized; the flag falls last, once
// the items are gone and the settings stored.
void TRecorder::Shutdown() {
  AddLine(ErrorLog, DateTimeText(ConvertUtcToLocal(NowUtc())) + " shutting down " + Name, 0);
  ClearItems();
  WriteSetup();
  Initialized = false;
}

std::int32_t TRecorder::ReadChannelList() {
  const TSharedListsGuard guard(*this);
  // The allocation points at entries owned by the presets, so it goes first and never holds freed
  // ones.
  ChannelAllocation.reset();
  ChannelPresets.reset();
  return RecNotImplemented;
}

std::int32_t TRecorder::Initialize() {
  ProgramRunning = false;
  ReadSetup();
  // Told only once the settings are in: other threads read the flag.
  Initialized = true;
  // Success is told by Initialized.
  return RecNotImplemented;
}

// The item comes back with the recorder's channel position filled in despite the error code, so an
// override can call this for the mapping.
std::int32_t TRecorder::DeleteRecord(TSIFI& Item) {
  MapChannelToRecorder(Item);
  return RecNotImplemented;
}

std::int32_t TRecorder::AddRecord(TSIFI& Item) {
  MapChannelToRecorder(Item);
  return RecNotImplemented;
}

std::int32_t TRecorder::HandleRemindEvent(TSIFI& Item) {
  MapChannelToRecorder(Item);
  return RecNotImplemented;
}

std::int32_t TRecorder::SwitchChannel(std::int32_t, std::int32_t, TSIFI& Item) {
  MapChannelToRecorder(Item);
  return RecNotImplemented;
}

std::int32_t TRecorder::DoDeleteRequest(TSIFI& Item) {
  // Mapped before the handler runs, so that the handler sees the program's channel id and not just
  // the recorder's position.
  MapRecorderToChannel(Item);
  return OnDeleteRequest ? OnDeleteRequest(Item, RecorderID) : RecNotImplemented;
}

std::int32_t TRecorder::DoRecordRequest(TSIFI& Item) {
  MapRecorderToChannel(Item);
  return OnRecordRequest ? OnRecordRequest(Item, RecorderID) : RecNotImplemented;
}

std::int32_t TRecorder::ShowSetup() { return RecNotImplemented; }

std::unique_ptr<TSIFI> TRecorder::RequestBroadcastItem(std::int32_t Id, std::int32_t Mode,
                                                       TDateTime Time) {
  return OnFindBroadcast ? OnFindBroadcast(Id, Mode, Time) : nullptr;
}

// 42 becomes "0000042", 12345678 stays as it is, and a negative number counts as 0 and gives
// "0000000".
std::string TRecorder::KanumText(std::int32_t Kanum) {
  std::string digits = std::to_string(Kanum < 0 ? 0 : Kanum);
  return digits.size() < 7 ? std::string(7 - digits.size(), '0') + digits : digits;
}

void TRecorder::AddPendingError(const std::string& Text, std::int32_t Code) {
  AddLine(PendingErrors, Text, Code);
}

void TRecorder::AddLine(TRecorderLines& Lines, const std::string& Text, std::int32_t Value) {
  const TSharedListsGuard guard(*this);
  Lines.push_back({Text, Value});
}

// The lock pointer is kept from construction, so the same lock is left that was entered. A
// recorder without a lock runs unguarded.
TSharedListsGuard::TSharedListsGuard(const TRecorder& Recorder) : lock_(Recorder.LineLock) {
  if (lock_ != nullptr) lock_->Enter();
}

TSharedListsGuard::~TSharedListsGuard() {
  if (lock_ != nullptr) lock_->Leave();
}

// An unusable path returns empty without a message; only a failed creation adds a pending error.
// The error_code forms keep file system failures from throwing.
std::string TRecorder::GetSettingsFolder() {
  // A relative folder would land wherever the program was started.
  if (SettingsFolder.size() <= 2 || SettingsFolder.front() != '/') return {};
  std::error_code error;
  if (std::filesystem::is_directory(SettingsFolder, error)) return SettingsFolder;
  if (std::filesystem::create_directories(SettingsFolder, error) && !error) return SettingsFolder;
  AddPendingError(Name + " could not create " + SettingsFolder, 0);
  return {};
}

std::string TRecorder::SettingsFile(const std::string& FileName) {
  const std::string folder = GetSettingsFolder();
  // Callers must test for an empty name; adding the file name to an empty folder would point at
  // the root directory.
  return folder.empty() ? std::string() : folder + "/" + FileName;
}

}  // namespace qv
