/*
 * Provides what the recorder tests share: an account with an awkward password, builders for the
 * service's faults, and a fixture with a started service and an initialised recorder.
 * UseFakeService must run before Initialize, so that the recorder reads its settings from the
 * test's own folder. Time moves only when a test advances it.
 */
#pragma once
// The online recorder against the fake service on 127.0.0.1, on a clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/time/date_time_utils.h"
#include "peers/onlinerec/online_rec_server.h"
#include "platform/core/clock.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/onlinerec/recorder_save_tv.h"

namespace qv::test {

// "&" and "=" separate fields in a form body and "ö" takes two bytes in UTF-8, so a missing or
// wrong encoding changes what the service receives: "&" becomes %26, "=" %3D and "ö" %C3%B6.
inline constexpr char AccountPassword[] = "p&ss=wört";
// The password as the form body carries it.
inline constexpr char EncodedPassword[] = "p%26ss%3Dw%C3%B6rt";

inline TDateTime At(int year, int month, int day, int hour, int minute) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

// The fault modes the tests use.
inline peers::TOnlineRecFault HttpStatus(int status, std::string location = {}) {
  peers::TOnlineRecFault fault;
  fault.HttpStatus = status;
  fault.Location = std::move(location);
  return fault;
}
inline peers::TOnlineRecFault ServiceCode(int code, std::string message = "Fehler") {
  peers::TOnlineRecFault fault;
  fault.ServiceCode = code;
  fault.ServiceMessage = std::move(message);
  return fault;
}
inline peers::TOnlineRecFault Delay(int ms) {
  peers::TOnlineRecFault fault;
  fault.DelayMs = ms;
  return fault;
}
inline peers::TOnlineRecFault RawBody(std::string body) {
  peers::TOnlineRecFault fault;
  fault.RawBody = std::move(body);
  return fault;
}

// Points a recorder at the fake and a folder of its own.
inline void UseFakeService(TRecorderSaveTV& recorder, const peers::TOnlineRecServer& server, const TempFolder& folder) {
  recorder.SettingsFolder = folder.Path() + "/savetv";
  recorder.SecretKeyFileName = folder.Path() + "/secret.key";
  recorder.GatewayUrl = recorder.WebUrl = server.BaseUrl();
  recorder.AccountName = "anna";
  recorder.AccountPassword = AccountPassword;
  // In milliseconds, kept short so that the tests' Delay(1500) runs into the time-out.
  recorder.HttpTimeout = 1000;
}

class SaveTVTest : public ::testing::Test {
protected:
  SaveTVTest() {
    EXPECT_TRUE(server.Start());
    UseFakeService(recorder, server, folder);
    recorder.Initialize();
  }

  void AdvanceMinutes(int minutes) { unixMs += minutes * 60000LL; }

  // Gives each request as the last part of its path, a blank and the body, for example
  // "deleteRecordOrder.cfm &SessionID=...".
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const peers::TOnlineRecRequest& request : server.Requests())
      bodies.push_back(request.Path.substr(request.Path.rfind('/') + 1) + " " + request.Body);
    return bodies;
  }

  // Declared before the clock that reads it. The recorder comes last, so it is destroyed while
  // service, folder and clock still exist.
  std::int64_t unixMs = DateTimeToUnixMilliseconds(EncodeDate(2026, 12, 15) + 10.0 / 24.0);
  ScopedClockOverride clock{{[this] { return unixMs; }, [this] { return std::int64_t{3600000}; }}};
  TempFolder folder;
  peers::TOnlineRecServer server{"anna", AccountPassword};
  TRecorderSaveTV recorder;
};

}  // namespace qv::test
