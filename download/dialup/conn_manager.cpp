/*
 * Mirrors the dial-up service's state into lists and carries out dialling and hanging up on them.
 * Refresh rebuilds Items, Entries and StatusLines in step, so one index fits all three, and Dial
 * expects an index from the latest Refresh. Dial refreshes again by itself, while HangUp leaves
 * the lists as they were until the caller refreshes. Status changes go through ReportStatus, which
 * drops repeats, and failures go through Error.
 */
#include "download/dialup/conn_manager.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace qv {
namespace {

constexpr std::size_t MaxRecords = 100;
constexpr std::size_t MaxEntryName = 256;
constexpr std::size_t MaxErrorText = 100;

const char* StatusText(TStatusCode Status) {
  switch (Status) {
    case scConnecting: return "Wählen...";
    case scConnected: return "Verbunden";
    case scError: return "Verbindung fehlgeschlagen";
  }
  return "";
}

// The buffer holds 1023 characters and snprintf cuts anything longer. A format with a single %s
// ignores the second argument.
std::string Formatted(const char* format, const std::string& a, const std::string& b = {}) {
  char line[1024];
  std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
  return line;
}

}  // namespace

TConnManager::TConnManager(std::unique_ptr<IRASInterface> Service)
    : service_(Service ? std::move(Service) : std::make_unique<TNoRASInterface>()) {}

void TConnManager::Error(TRASErrorCode Code, const std::string& Text) {
  if (OnError) OnError(this, Code, Text);
}

void TConnManager::ReportStatus(TStatusCode Status) {
  // LastStatus is updated even when no handler is set, so a handler attached later does not hear
  // of the current status.
  if (Status == LastStatus) return;
  LastStatus = Status;
  if (OnStatusChanged) OnStatusChanged(this, Status, StatusText(Status));
}

void TConnManager::Refresh() {
  // This value lasts only for a disabled manager, which also keeps its old lists. Otherwise it is
  // reset below and an active connection has to set it again.
  Connected = true;
  if (Disabled) return;
  Entries.clear();
  Items.clear();
  StatusLines.clear();
  // It pointed at an object owned by Items, which was just destroyed.
  ActiveConnection = nullptr;
  Connected = false;

  std::vector<TRASConnInfo> connections;
  if (service_->EnumConnections(connections) != 0) {
    Error(ecEnumerateEntries, "");
  } else {
    if (connections.size() > MaxRecords) connections.resize(MaxRecords);
    for (const TRASConnInfo& info : connections) {
      auto item = std::make_unique<TRASConnection>();
      item->Name = info.EntryName.substr(0, MaxEntryName);
      item->Handle = info.Handle;
      item->Active = true;
      item->DeviceType = info.DeviceType.substr(0, 16);
      item->DeviceName = info.DeviceName.substr(0, 128);
      std::uint32_t state = 0, error = 0;
      service_->GetConnectStatus(info.Handle, state, error);
      item->StatusText = StateText(state, error);
      StatusLines.push_back(Formatted("%s    verbunden   %s", item->Name, item->DeviceType));
      Connected = true;
      // The first connection listed wins. The pointer stays valid after the move below, since only
      // the owning unique_ptr moves, not the object.
      if (!ActiveConnection) ActiveConnection = item.get();
      Entries.push_back(item->Name);
      Items.push_back(std::move(item));
    }
  }

  std::vector<std::string> names;
  if (service_->EnumEntries(names) != 0) {
    Error(ecEnumerateEntries, "");
  } else {
    if (names.size() > MaxRecords) names.resize(MaxRecords);
    for (const std::string& name : names) {
      bool listed = false;
      // Entries already holds the active names, so an active entry is not listed a second time as
      // closed. With Home active and Office and Home in the phone book, the result is Home,
      // Office.
      for (const std::string& entry : Entries) listed = listed || entry == name;
      if (listed) continue;
      auto item = std::make_unique<TRASConnection>();
      item->Name = name.substr(0, MaxEntryName);
      StatusLines.push_back(Formatted("%s  geschlossen", item->Name));
      Entries.push_back(item->Name);
      Items.push_back(std::move(item));
    }
  }

  for (auto& item : Items) {
    item->DialParams = {};
    // Size doubles as the validity mark: it is filled in before the call, and the reset on failure
    // puts it back to 0, which makes Dial refuse the entry. One unreadable entry does not stop the
    // others.
    item->DialParams.Size = TRASDialParams::RecordSize;
    item->DialParams.EntryName = item->Name;
    if (const std::uint32_t error = service_->GetEntryDialParams(item->DialParams); error != 0) {
      item->DialParams = {};
      Error(ecGetDialParams, service_->ErrorText(error));
    }
  }
}

bool TConnManager::Dial(int EntryIndex, HWND OwnerWindow) {
  if (Disabled) return true;
  if (EntryIndex < 0 || EntryIndex >= static_cast<int>(Items.size())) {
    Error(ecInvalidConnection, "wrong index");
    return false;
  }
  const TRASConnection& item = *Items[static_cast<std::size_t>(EntryIndex)];
  if (item.DialParams.Size == 0) {
    Error(ecInvalidConnection, "params invalid");
    return false;
  }
  ReportStatus(scConnecting);
  const bool dialled = service_->DialDialog(item.Name, item.DialParams.PhoneNumber, OwnerWindow);
  ReportStatus(dialled ? scConnected : scError);
  // Destroys the object that item refers to, so item must not be used from here on.
  Refresh();
  // A dialog that reported success still counts as failed when no connection is listed afterwards.
  // After a failed dial the repeated scError is dropped by ReportStatus. Another active connection
  // keeps Connected true, so the dialog's own result is returned below.
  if (!Connected) {
    ReportStatus(scError);
    return false;
  }
  return dialled;
}

bool TConnManager::HangUp(TRASConnection* Connection) {
  if (Disabled) return false;
  if (!Connection) return true;
  if (service_->HangUp(Connection->Handle) != 0) {
    ReportStatus(scError);
    Error(ecHangUp, "");
    return false;
  }
  // Blocks the calling thread. Connection stays in Items, still marked active, until the next
  // Refresh.
  std::this_thread::sleep_for(std::chrono::milliseconds(HangUpSettleMs));
  return true;
}

std::string TConnManager::StateText(std::uint32_t State, std::uint32_t Error) {
  if (Disabled) return {};
  // An error outranks the state, so state 0 with error 623 gives the error's text and not "Opening
  // port".
  if (Error != 0) return service_->ErrorText(Error).substr(0, MaxErrorText);
  static const std::map<std::uint32_t, const char*> texts = {
      {0, "Opening port"},
      {1, "Port opened"},
      {2, "Connecting device"},
      {3, "Device connected"},
      {4, "All devices connected"},
      {5, "Start authenticating"},
      {6, "Authentication: notify"},
      {7, "Authentication: retry"},
      {8, "Authentication: callback"},
      {9, "Authentication: change password"},
      {10, "Authentication: projecting"},
      {11, "Authentication: link speed"},
      {12, "Authentication: acknowledge"},
      {13, "Authentication: reauthenticate"},
      {14, "Authenticated"},
      {15, "Preparing for callback"},
      {16, "Waiting for modem reset"},
      {17, "Waiting for callback"},
      {18, "Projected"},
      {20, "Callback complete"},
      {21, "Logging on network"},
      {4096, "Interactive"},
      {4097, "Retry Authentication"},
      {4098, "Callback set by caller"},
      {4099, "Password expired"},
      {8192, "Connected"},
      {8193, "Disconnected"},
  };
  const auto found = texts.find(State);
  return found == texts.end() ? std::string() : found->second;
}

}  // namespace qv
