#pragma once
// A dial-up service for tests: connections and phone-book entries as given, a dial dialog that
// answers as told (and then lists the entry as connected), and a count of every call, so tests
// can tell that a disabled manager made none.
#include <map>

#include "download/dialup/ras_interface.h"

namespace qv {

class TFakeRASInterface : public IRASInterface {
public:
  std::vector<TRASConnInfo> Connections;
  std::vector<std::string> PhoneBook;
  std::map<std::string, std::string> PhoneNumbers;  // entries without one fail their dial parameters
  bool DialSucceeds = true;
  std::uint32_t EnumError = 0;
  int Calls = 0;
  std::vector<std::string> Dialled;

  std::uint32_t EnumConnections(std::vector<TRASConnInfo>& Result) override;
  std::uint32_t GetConnectStatus(HRASCONN Handle, std::uint32_t& State, std::uint32_t& Error) override;
  std::uint32_t EnumEntries(std::vector<std::string>& Result) override;
  std::uint32_t GetEntryDialParams(TRASDialParams& Params) override;
  bool DialDialog(const std::string& EntryName, const std::string& PhoneNumber, HWND Owner) override;
  std::uint32_t HangUp(HRASCONN Handle) override;
  std::string ErrorText(std::uint32_t Error) override;
};

}  // namespace qv
