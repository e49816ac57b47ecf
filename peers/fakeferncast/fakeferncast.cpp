// The media centre's recording back end for the tests, an in-process server of its class.
// Plans answer the code in FAKEFERNCAST_PLAN_RESULT (0 without it) and write a record id
// either way, so a caller that takes the id of a refused plan is seen; a delete succeeds for
// the ids it handed out. FakeFerncastPlanned tells the tests what the last plan got.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "mediacenter/managed_recorder.h"
#include "platform/com/server_module.h"
#include "platform/com/variant.h"

namespace {

struct TState {
  std::mutex lock;
  std::string planned;
  std::set<std::string> recordIds;
  int plans = 0;
};

TState& State() {
  static TState state;
  return state;
}

constexpr char ChannelText[] = "1;Das Erste\n2;ZDF\n";
constexpr qv::LONG ChannelCount = 2;

class TManagedRecorder final : public qv::TComObject<qv::IManagedWMCRecordClass> {
public:
  qv::HRESULT Initialise(qv::LONG, qv::BSTR, qv::LONG* result) override {
    *result = 0;
    return qv::S_OK;
  }
  qv::HRESULT ChannelList(qv::SAFEARRAY** items, qv::LONG* count, qv::LONG* result) override {
    const std::size_t size = sizeof ChannelText - 1;
    qv::SAFEARRAY* array = qv::SafeArrayCreateVector(qv::VT_UI1, 0, static_cast<qv::ULONG>(size));
    std::memcpy(array->pvData, ChannelText, size);
    qv::SafeArrayLock(array);
    *items = array;
    *count = ChannelCount;
    *result = 0;
    return qv::S_OK;
  }
  qv::HRESULT Plan(qv::ManagedItem* item, qv::LONG* result) override {
    const char* scripted = std::getenv("FAKEFERNCAST_PLAN_RESULT");
    std::lock_guard guard(State().lock);
    const std::string id = "wmc-" + std::to_string(++State().plans);
    State().recordIds.insert(id);
    State().planned = qv::BstrToUtf8(item->title) + "|" + qv::BstrToUtf8(item->shortDescription) + "|" +
                      qv::BstrToUtf8(item->startTime) + "|" + qv::BstrToUtf8(item->recordId) + "|" +
                      qv::BstrToUtf8(item->channel) + "|" + std::to_string(item->channelId) + "|" +
                      std::to_string(item->kanum) + "|" + std::to_string(item->duration) + "|" +
                      std::to_string(item->qualityLevel);
    qv::SysFreeString(item->recordId);
    item->recordId = qv::SysAllocStringUtf8(id);
    *result = scripted ? std::atoi(scripted) : 0;
    return qv::S_OK;
  }
  qv::HRESULT Delete(qv::BSTR recordId) override {
    std::lock_guard guard(State().lock);
    return State().recordIds.erase(qv::BstrToUtf8(recordId)) ? qv::S_OK : qv::E_FAIL;
  }
  qv::HRESULT SetCallback(qv::ULONG, qv::LONG, qv::LONG* result) override {
    *result = 0;
    return qv::S_OK;
  }
  qv::HRESULT AllowOverlap(qv::LONG, qv::LONG* result) override {
    *result = 0;
    return qv::S_OK;
  }
};

const qv::TServerClass Classes[] = {
    {{qv::CLSID_ManagedWMCRecordClass, "Ferncast.ManagedWMCRecordClass.1", "Ferncast.ManagedWMCRecordClass",
      "Ferncast", "Both", ""},
     &qv::CreateServerObject<TManagedRecorder>}};

}  // namespace

QV_COM_SERVER_EXPORTS(Classes)

// "" before the first plan: "title|short description|start|record id|channel|channel id|kanum|
// duration|quality".
QV_COM_EXPORT void FakeFerncastPlanned(char* buffer, std::size_t size) {
  std::lock_guard guard(State().lock);
  std::snprintf(buffer, size, "%s", State().planned.c_str());
}
