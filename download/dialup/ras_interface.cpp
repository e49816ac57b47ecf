/*
 * Answers as a system without dial-up. The enumerations succeed with empty lists, so a manager's
 * Refresh ends unconnected but without errors, while calls that need an existing connection or
 * entry fail with one fixed error.
 */
#include "download/dialup/ras_interface.h"

namespace qv {
namespace {

// The service's "no such connection" error, for calls on handles that cannot exist here.
constexpr std::uint32_t ErrorInvalidHandle = 6;

}  // namespace

std::uint32_t TNoRASInterface::EnumConnections(std::vector<TRASConnInfo>& Connections) {
  Connections.clear();
  return 0;
}

std::uint32_t TNoRASInterface::GetConnectStatus(HRASCONN, std::uint32_t& State, std::uint32_t& Error) {
  State = 0;
  Error = ErrorInvalidHandle;
  return ErrorInvalidHandle;
}

std::uint32_t TNoRASInterface::EnumEntries(std::vector<std::string>& Entries) {
  Entries.clear();
  return 0;
}

std::uint32_t TNoRASInterface::GetEntryDialParams(TRASDialParams& Params) {
  // Size 0 marks the parameters as unread, which is what Dial tests before it opens the dialog.
  Params.Size = 0;
  return ErrorInvalidHandle;
}

bool TNoRASInterface::DialDialog(const std::string&, const std::string&, HWND) { return false; }

std::uint32_t TNoRASInterface::HangUp(HRASCONN) { return ErrorInvalidHandle; }

std::string TNoRASInterface::ErrorText(std::uint32_t Error) {
  return Error == 0 ? std::string() : "no dial-up service on this system";
}

}  // namespace qv
