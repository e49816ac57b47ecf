#pragma once
// TRecorderGData, the recorder kind "rct_davideo" (ID 9): plans, deletes and reads back the
// recordings of DaViDeo TV/Video through its video server, and answers the server's requests
// for programme information. The program is one client of the server among others; changes
// other clients make arrive as the server's notification.
//
// Threads: the task thread initialises, plans, deletes, enumerates, switches channels and
// shuts down, holding its own apartment for the server meanwhile. The server's events arrive
// on whatever thread raises them; they are queued and handed to the main thread as
// WM_QV_RECORDERCALLBACK (recorder ID, lParam 1), where HandleMessage carries them out. The
// information window runs on the main thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "recording/davideo/davideo_server.h"
#include "recording/recorders/recorder.h"

namespace qv {

inline constexpr std::int32_t GDataRecorderId = 9;
// WM_QV_RECORDERCALLBACK's lParam: the server raised events.
inline constexpr LPARAM GDataServerEvents = 1;

// The server's answers to an add or delete as program error codes.
std::int32_t MapServerResult(std::int32_t Code);
// "major.minor  release  build n" of the four numbers.
std::string VersionText(const std::array<std::uint16_t, 4>& Version);

class TRecorderGData : public TRecorder {
public:
  static constexpr char ClientName[] = "Quorvane";

  TRecorderGData();
  ~TRecorderGData() override;

  std::int32_t EnumerateItems() override;
  void Shutdown() override;
  std::int32_t Initialize() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  // Opens the one information window without waiting; 0.
  std::int32_t ShowSetup() override;
  std::int32_t SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) override;
  void HandleMessage(TRecorderMessage& Message) override;

  // The server's events, on the main thread.
  void HandleServerNotify(std::int32_t ClientID, std::int32_t Mode, std::int32_t ID);
  void HandleInfoRequest(std::int32_t ClientID, std::int32_t RequestID, std::int32_t Kanum, TDateTime Time);

  std::int32_t ClientId() const { return clientId_; }
  std::array<std::uint16_t, 4> ServerVersion() const;
  std::string ServerInfo() const;
  std::string VersionText() const { return qv::VersionText(ServerVersion()); }

private:
  struct TServerEvent {
    DISPID Event;
    std::int32_t ClientId, Second, Third;  // mode and ID, or request ID and KANUM
    TDateTime Time;
  };
  struct TEventQueue {
    std::mutex Lock;
    std::deque<TServerEvent> Events;
  };

  // Add and delete alike: the base's mapping, the call, the mapped result and its lines.
  std::int32_t TransferRecord(TSIFI& Item, bool Add);
  void BindServerEvents();
  void CloseApartment();

  TDaViDeoServer server_;
  std::atomic<std::int32_t> clientId_ = 0;
  mutable std::mutex stateLock_;  // ServerVersion and ServerInfo, written by the task thread
  std::array<std::uint16_t, 4> serverVersion_{};
  std::string serverInfo_;
  std::shared_ptr<TEventQueue> events_ = std::make_shared<TEventQueue>();
  bool ownApartment_ = false;
};

}  // namespace qv
