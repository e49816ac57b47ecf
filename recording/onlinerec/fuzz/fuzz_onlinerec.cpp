// Feeds arbitrary bytes to the online recording service's recorder as one of the gateway's
// answers, over HTTP from the service's stand-in on the loopback address. The first byte picks
// the page that answers with the bytes: 0 the login, 1 a new record order, 2 a deletion, 3 the
// video archive; the other pages answer as the service does. The recorder logs in, reads the
// archive, plans and deletes a recording. Nothing may crash or leak, and a failed call never
// reports success.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/fuzz/fuzz_folder.h"
#include "peers/onlinerec/online_rec_server.h"
#include "recording/onlinerec/recorder_save_tv.h"

namespace {

constexpr const char* Pages[] = {"doLogin.cfm", "createRecordOrder.cfm", "deleteRecordOrder.cfm", "getVideoArchive.cfm"};
constexpr char Account[] = "anna", Password[] = "geheim";

qv::peers::TOnlineRecServer* server = nullptr;

qv::TSIFI Broadcast() {
  qv::TSIFI item;
  item.Title = "Tatort";
  item.Kanum = 1234567;
  item.TimeStart = 39512.375;  // 5.3.2008 9:00
  item.TimeEnd = item.TimeStart + 0.0625;
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The password's key is looked for among these user files, never the user's own.
  setenv("HOME", qv::fuzz::RunFolder().c_str(), 1);
  setenv("XDG_CONFIG_HOME", qv::fuzz::RunFolder().c_str(), 1);
  server = new qv::peers::TOnlineRecServer(Account, Password);  // serves as long as the process runs
  return server->Start() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  qv::peers::TOnlineRecFault answer;
  answer.RawBody = std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  server->ClearFaults();
  server->SetFault(Pages[data[0] % 4], answer);

  qv::TRecorderSaveTV recorder;
  recorder.GatewayUrl = server->BaseUrl();
  recorder.HttpTimeout = 5000;
  recorder.Initialize();
  recorder.SetAccount(Account, Password);
  recorder.EnumerateItems();
  qv::TSIFI item = Broadcast();
  const std::int32_t added = recorder.AddRecord(item);
  // The stand-in numbers its orders from 5001 on; a made-up number is no planned recording.
  if (added == 0 && data[0] % 4 != 1 && item.ExtRecID1 < 5001) std::abort();
  recorder.DeleteRecord(item);
  return 0;
}
