/*
 * Plays the dial-up service from plain public lists that a test fills in. Dialling and hanging up
 * edit Connections, so the manager's next Refresh sees the effect as it would with a real service.
 * ErrorText leaves Calls unchanged; the other methods each add one.
 */
#include "download/dialup/fake_ras_interface.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::uint32_t ErrorCannotFindEntry = 623;
constexpr std::uint32_t StateConnected = 8192;

}  // namespace

std::uint32_t TFakeRASInterface::EnumConnections(std::vector<TRASConnInfo>& Result) {
  ++Calls;
  Result = Connections;
  // The list is filled in even when EnumError is set, and the same error serves both enumerations.
  return EnumError;
}

std::uint32_t TFakeRASInterface::GetConnectStatus(HRASCONN, std::uint32_t& State, std::uint32_t& Error) {
  ++Calls;
  State = StateConnected;
  Error = 0;
  return 0;
}

std::uint32_t TFakeRASInterface::EnumEntries(std::vector<std::string>& Result) {
  ++Calls;
  Result = PhoneBook;
  return EnumError;
}

std::uint32_t TFakeRASInterface::GetEntryDialParams(TRASDialParams& Params) {
  ++Calls;
  const auto found = PhoneNumbers.find(Params.EntryName);
  // Params.Size is left alone here, so clearing it after a failure is up to the caller.
  if (found == PhoneNumbers.end()) return ErrorCannotFindEntry;
  Params.PhoneNumber = found->second;
  return 0;
}

bool TFakeRASInterface::DialDialog(const std::string& EntryName, const std::string& PhoneNumber, HWND) {
  ++Calls;
  Dialled.push_back(EntryName + " " + PhoneNumber);
  // Handles start at 1 on an empty list, which keeps them apart from the default handle 0.
  if (DialSucceeds)
    Connections.push_back({static_cast<HRASCONN>(Connections.size() + 1), EntryName, "modem", "Fake Modem"});
  return DialSucceeds;
}

std::uint32_t TFakeRASInterface::HangUp(HRASCONN Handle) {
  ++Calls;
  const auto before = Connections.size();
  std::erase_if(Connections, [&](const TRASConnInfo& c) { return c.Handle == Handle; });
  // Success means that an entry was really removed; an unknown handle gives error 6.
  return Connections.size() < before ? 0 : 6;
}

std::string TFakeRASInterface::ErrorText(std::uint32_t Error) {
  return Error == ErrorCannotFindEntry ? "The system could not find the phone book entry for this connection." : "";
}

}  // namespace qv
