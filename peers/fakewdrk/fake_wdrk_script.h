#pragma once
// What the fake TV-card driver answers, set by a test and read back by it: the crossbar's pins
// and routes, the channel array, the current channel, teletext pages, failures of single calls, and
// a log of every call and every posted bus message. The driver library hands out its one script
// through the export FakeWdrkScriptExport; everything in it is guarded by `mutex`.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/com/guid.h"
#include "tvcard/hardware/driver_interfaces.h"

namespace qv {

inline constexpr char FakeWdrkScriptExport[] = "FakeWdrkScript";
constexpr CLSID CLSID_FakeWdrkDriver = Guid("{8A41C6F2-3B7E-4D19-A5C0-6E2F91B4D733}");

struct TFakeCall {
  std::string name;  // "Channels.SwitchChannel", say
  std::vector<std::int64_t> arguments;
  friend bool operator==(const TFakeCall&, const TFakeCall&) = default;
};

struct TFakeFailure {
  HRESULT result = E_FAIL;
  int times = -1;  // calls that fail before it answers again; -1 for every one
};

// A page the driver has collected: the header as a request carries it from its page number on,
// and the rows.
struct TFakeTeleTextPage {
  std::array<std::int32_t, 9> header{};
  std::vector<std::uint8_t> rows;  // up to TeleTextPageBytes; the rest stays blank
};

struct TFakeWdrkScript {
  std::mutex mutex;
  std::vector<LONG> inputPins;  // physical types, in pin order
  std::vector<LONG> outputPins;
  std::set<std::pair<LONG, LONG>> refusedRoutes;    // (output, input): CanRoute and Route fail
  std::map<LONG, LONG> routes;                      // output pin to the input it is routed to
  std::vector<std::vector<std::uint8_t>> channels;  // raw entries
  LONG currentChannel = 0;
  // By channel, page and sub-page; a page not there fails.
  std::map<std::tuple<LONG, LONG, LONG>, TFakeTeleTextPage> teleText;
  std::set<GUID> missingInterfaces;
  // By call name; the owner's and the client's open are "Hardware.OpenOwner" and
  // "Hardware.OpenClient".
  std::map<std::string, TFakeFailure> failures;
  std::vector<TFakeCall> calls;
  std::vector<HardwareMessage> posted;

  // Back to a card without pins, channels or failures.
  void Reset() {
    inputPins.clear();
    outputPins.clear();
    refusedRoutes.clear();
    routes.clear();
    channels.clear();
    currentChannel = 0;
    teleText.clear();
    missingInterfaces.clear();
    failures.clear();
    calls.clear();
    posted.clear();
  }
};

using TFakeWdrkScriptFunction = TFakeWdrkScript*();

}  // namespace qv
