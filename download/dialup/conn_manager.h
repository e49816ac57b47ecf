#pragma once
// TConnManager: the dial-up entries of the user's phone book and the active dial-up
// connections; dials an entry through the system's dial dialog and hangs a connection up.
// While Disabled (a LAN user) no call reaches the dial-up service and a connection counts as
// present. Every service error goes to OnError; nothing raises. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/dialup/ras_interface.h"

namespace qv {

enum TStatusCode : std::uint8_t { scConnecting = 0, scConnected = 1, scError = 2 };
enum TRASErrorCode : std::uint8_t {
  ecUnknown = 0,
  ecEnumerateEntries = 1,
  ecGetDialParams = 2,
  ecInvalidConnection = 3,
  ecConnecting = 4,
  ecHangUp = 5,
};

class TRASConnection {
public:
  std::string Name;  // at most 256 characters
  HRASCONN Handle = 0;
  bool Active = false;
  std::string DeviceType, DeviceName;
  std::string StatusText;
  TRASDialParams DialParams;
};

class TConnManager {
public:
  using TErrorEvent = std::function<void(TConnManager* Sender, TRASErrorCode Code, const std::string& Text)>;
  using TStatusEvent = std::function<void(TConnManager* Sender, TStatusCode Status, const std::string& Text)>;

  // Names and items alike: active connections first, then the inactive phone-book entries.
  std::vector<std::string> Entries;
  std::vector<std::unique_ptr<TRASConnection>> Items;
  std::vector<std::string> StatusLines;
  bool Connected = true;
  TRASConnection* ActiveConnection = nullptr;
  TStatusCode LastStatus = scConnecting;
  bool Disabled = false;
  // The pause after a hang-up, so the line is free before anything dials again.
  int HangUpSettleMs = 900;
  TErrorEvent OnError;
  TStatusEvent OnStatusChanged;

  // Without a service of its own it uses the platform's, which has no dial-up here.
  explicit TConnManager(std::unique_ptr<IRASInterface> Service = nullptr);

  void Refresh();
  bool Dial(int EntryIndex, HWND OwnerWindow);
  bool HangUp(TRASConnection* Connection);
  std::string StateText(std::uint32_t State, std::uint32_t Error);

private:
  void Error(TRASErrorCode Code, const std::string& Text);
  void ReportStatus(TStatusCode Status);

  std::unique_ptr<IRASInterface> service_;
};

}  // namespace qv
