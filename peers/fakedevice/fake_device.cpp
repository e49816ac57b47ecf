// A fake of the streaming device's server: it keeps planned recordings in memory, answers with
// scripted results and posts its callbacks to the program's window through the program's own
// QvPostMessage, as the real one does.
#include "peers/fakedevice/fake_device.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/safearray.h"
#include "platform/com/server_module.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv {
namespace {

// The defaults are a success, so a method without a script answers S_OK with result 0.
struct TScripted {
  HRESULT hr = S_OK;
  LONG result = 0;
};

// All objects of the server class and the exported test functions work on this one state, and
// `lock` guards every field. The mutex is not recursive, so code that holds it must not call an
// export or a server method.
struct TDevice {
  std::mutex lock;
  std::map<std::string, TScripted> scripts;
  std::vector<DeviceItem> planned;
  std::deque<DeviceItem> requests;
  std::string calls;
  // A negative count or byte size means that List derives it from `planned`; from 0 on, the value
  // replaces the real one.
  LONG listCount = -1;
  LONG listBytes = -1;
  VARTYPE listType = VT_ARRAY;
  LONG listLowerBound = 0;
  LONG recorderId = 0;
  LONG window = 0;
  LONG message = 0;
  int nextId = 1;
};

TDevice& Device() {
  static TDevice device;
  return device;
}

// Logs the call and gives its script; the lock is held by the caller.
TScripted Called(TDevice& device, const std::string& line) {
  device.calls += line + "\n";
  // The script is looked up by the first word of the line: "Plan News" finds "Plan". A line
  // without a space, such as "List", is taken whole, because substr cuts npos down to the length.
  const std::string method = line.substr(0, line.find(' '));
  const auto found = device.scripts.find(method);
  return found == device.scripts.end() ? TScripted{} : found->second;
}

// Both ids must end in a NUL within their field, as strcmp reads up to it.
bool SameRecording(const DeviceItem& a, const DeviceItem& b) { return std::strcmp(a.recordId, b.recordId) == 0; }

class TFakeDeviceServer final : public TComObject<IDeviceServer> {
public:
  HRESULT Open(LONG recorderId, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, "Open " + std::to_string(recorderId));
    // The id is kept even when the script makes the call fail; it later goes out with the callback
    // message.
    device.recorderId = recorderId;
    *result = script.result;
    return script.hr;
  }
  HRESULT Plan(DeviceItem* item, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, std::string("Plan ") + item->title);
    *result = script.result;
    // A recording is kept only if both the HRESULT and the result say success. The id goes into
    // the caller's item before the copy, so both carry it. The first one after a reset is MIRVO-1,
    // and numbers of deleted recordings are not used again.
    if (script.hr == S_OK && script.result == 0) {
      std::snprintf(item->recordId, sizeof item->recordId, "MIRVO-%d", device.nextId++);
      device.planned.push_back(*item);
    }
    return script.hr;
  }
  // Count, byte size, variant type and lower bound can each be set apart from the others, so a
  // test can hand out a list that contradicts itself. The array is filled and handed over even
  // when the scripted HRESULT is a failure; the caller then owns it.
  HRESULT List(LONG* count, VARIANT* items, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, "List");
    *result = script.result;
    *count = device.listCount >= 0 ? device.listCount : static_cast<LONG>(device.planned.size());
    const std::size_t all = device.planned.size() * sizeof(DeviceItem);
    const std::size_t bytes = device.listBytes >= 0 ? static_cast<std::size_t>(device.listBytes) : all;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, device.listLowerBound, static_cast<ULONG>(bytes));
    void* data = nullptr;
    if (array != nullptr && SUCCEEDED(SafeArrayAccessData(array, &data))) {
      // Only the smaller size is copied, which keeps the read inside `planned` and the write
      // inside the array. With recordings of 880 bytes and a set size of 100, the first 100 bytes
      // go over and the last record is cut.
      if (const std::size_t copied = std::min(bytes, all); copied > 0) std::memcpy(data, device.planned.data(), copied);
      // The access lock has to be given back here, since an array that is still locked cannot be
      // destroyed by its receiver.
      SafeArrayUnaccessData(array);
    }
    items->vt = device.listType;
    items->parray = array;
    return script.hr;
  }
  HRESULT Delete(DeviceItem* item, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, std::string("Delete ") + item->recordId);
    *result = script.result;
    // An id that matches nothing removes nothing and still gets the scripted answer.
    if (script.hr == S_OK && script.result == 0)
      std::erase_if(device.planned, [&](const DeviceItem& kept) { return SameRecording(kept, *item); });
    return script.hr;
  }
  // Window and message are stored whatever the script says. The log line names only the message.
  HRESULT SetCallback(LONG window, LONG message) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, "SetCallback " + std::to_string(message));
    device.window = window;
    device.message = message;
    return script.hr;
  }
  HRESULT FetchRecordRequest(DeviceItem* item, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    const TScripted script = Called(device, "FetchRecordRequest");
    *result = script.result;
    // A scripted failure leaves the queue as it is, so the same request can be fetched after the
    // script changes.
    if (script.hr != S_OK || script.result != 0) return script.hr;
    // An empty queue is reported through `*result` alone; the HRESULT stays S_OK, so callers have
    // to check both.
    if (device.requests.empty()) {
      *result = RecordRequestMissing;
      return S_OK;
    }
    *item = device.requests.front();
    device.requests.pop_front();
    return S_OK;
  }
  HRESULT SwitchChannel(LONG channelId, LONG kanum, double channelPosition, LONG* result) override {
    TDevice& device = Device();
    std::lock_guard guard(device.lock);
    // std::to_string writes the position with six decimals: 1.5 is logged as "1.500000".
    const TScripted script = Called(device, "SwitchChannel " + std::to_string(channelId) + " " +
                                                std::to_string(kanum) + " " + std::to_string(channelPosition));
    *result = script.result;
    return script.hr;
  }

private:
  // What the device answers when asked for a request it never raised.
  static constexpr LONG RecordRequestMissing = 281005008;
};

const TServerClass classes[] = {
    {{CLSID_DeviceServer, "Mirvo.DeviceServer.1", "Mirvo.DeviceServer", "Mirvo Device Server", "Both", ""},
     &CreateServerObject<TFakeDeviceServer>},
};

}  // namespace
}  // namespace qv

QV_COM_SERVER_EXPORTS(qv::classes)

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT void FakeDeviceReset() {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  // The recorder id, window and message of earlier calls stay, so a request raised after a reset
  // still reaches the window last set.
  device.scripts.clear();
  device.planned.clear();
  device.requests.clear();
  device.calls.clear();
  device.listCount = -1;
  device.listBytes = -1;
  device.listType = qv::VT_ARRAY;
  device.listLowerBound = 0;
  device.nextId = 1;
}

FAKE_EXPORT void FakeDeviceScript(const char* method, qv::HRESULT hr, qv::LONG result) {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  // The name must match the logged word exactly, case included. A later script for the same method
  // replaces the earlier one.
  device.scripts[method] = {hr, result};
}

FAKE_EXPORT void FakeDeviceShapeList(qv::LONG count, qv::LONG elementBytes, qv::VARTYPE type,
                                     qv::LONG lowerBound) {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  device.listCount = count;
  device.listBytes = elementBytes;
  device.listType = type;
  device.listLowerBound = lowerBound;
}

FAKE_EXPORT int FakeDevicePlannedCount() {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  return static_cast<int>(device.planned.size());
}

FAKE_EXPORT bool FakeDevicePlanned(int index, qv::DeviceItem* item) {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  // The negative test comes first, because the cast would turn -1 into a huge index. On false,
  // `*item` is left untouched.
  if (index < 0 || static_cast<std::size_t>(index) >= device.planned.size()) return false;
  *item = device.planned[static_cast<std::size_t>(index)];
  return true;
}

FAKE_EXPORT void FakeDeviceRequestRecording(const qv::DeviceItem* item) {
  qv::TDevice& device = qv::Device();
  qv::LONG window = 0, message = 0, recorderId = 0;
  {
    std::lock_guard guard(device.lock);
    device.requests.push_back(*item);
    window = device.window;
    message = device.message;
    recorderId = device.recorderId;
  }
  // The message goes out after the lock is released, so a receiver that fetches the request at
  // once does not wait for this call. Without a window the request is queued silently.
  if (window != 0) QvPostMessage(static_cast<uint32_t>(window), static_cast<uint32_t>(message), recorderId, 1);
}

FAKE_EXPORT void FakeDeviceCalls(char* buffer, std::size_t size) {
  qv::TDevice& device = qv::Device();
  std::lock_guard guard(device.lock);
  // `size` counts the closing NUL and must be at least 1. A longer log is cut to its first size -
  // 1 bytes.
  std::strncpy(buffer, device.calls.c_str(), size - 1);
  buffer[size - 1] = 0;
}
