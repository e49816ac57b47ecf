#pragma once
// The dial-up service the connection manager calls: active connections, phone-book entries,
// their dial parameters, the dial dialog and hanging up. Error results are the service's
// error numbers, 0 for success.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/messages.h"

namespace qv {

using HRASCONN = std::uintptr_t;

struct TRASConnInfo {
  HRASCONN Handle = 0;
  std::string EntryName, DeviceType, DeviceName;
};

// The dial parameters of a phone-book entry; Size 0 when reading them failed.
struct TRASDialParams {
  static constexpr std::uint32_t RecordSize = 1052;
  std::uint32_t Size = 0;
  std::string EntryName, PhoneNumber, CallbackNumber, UserName, Domain;
};

class IRASInterface {
public:
  virtual ~IRASInterface() = default;
  virtual std::uint32_t EnumConnections(std::vector<TRASConnInfo>& Connections) = 0;
  virtual std::uint32_t GetConnectStatus(HRASCONN Handle, std::uint32_t& State, std::uint32_t& Error) = 0;
  virtual std::uint32_t EnumEntries(std::vector<std::string>& Entries) = 0;
  virtual std::uint32_t GetEntryDialParams(TRASDialParams& Params) = 0;
  // The system's dial dialog for an entry; false when the user cancelled, the dial failed or
  // there is no dialog.
  virtual bool DialDialog(const std::string& EntryName, const std::string& PhoneNumber, HWND Owner) = 0;
  virtual std::uint32_t HangUp(HRASCONN Handle) = 0;
  virtual std::string ErrorText(std::uint32_t Error) = 0;
};

// This platform has no dial-up service: no connections, no entries, no dialog.
class TNoRASInterface : public IRASInterface {
public:
  std::uint32_t EnumConnections(std::vector<TRASConnInfo>& Connections) override;
  std::uint32_t GetConnectStatus(HRASCONN Handle, std::uint32_t& State, std::uint32_t& Error) override;
  std::uint32_t EnumEntries(std::vector<std::string>& Entries) override;
  std::uint32_t GetEntryDialParams(TRASDialParams& Params) override;
  bool DialDialog(const std::string& EntryName, const std::string& PhoneNumber, HWND Owner) override;
  std::uint32_t HangUp(HRASCONN Handle) override;
  std::string ErrorText(std::uint32_t Error) override;
};

}  // namespace qv
