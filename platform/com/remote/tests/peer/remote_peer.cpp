// The other program of the local-server tests.
//   qv_com_remote_peer [-owner-uid UID | -bus-end-mark FILE] -Embedding
//     the local server of the test schedule; with -owner-uid it serves the foreign class,
//     takes calls of that user only and ends after 1 s without objects; with -bus-end-mark
//     its bus thread is slow to end and writes "ended" to FILE as its last step.
//   qv_com_remote_peer -RegServerPerUser | -UnregServerPerUser
//     registers the test schedule's class for this user, or removes it.
//   qv_com_remote_peer hold
//     a client: creates a test schedule (starting its server), prints "held <server pid>" and
//     waits to be killed.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/remote/local_activation.h"
#include "platform/com/remote/local_server.h"
#include "platform/com/remote/tests/peer/test_schedule.h"
#include "platform/ipc/tests/bus_thread_end_mark.h"

namespace {

using qv::test::ITestSchedule;
using qv::test::TScheduleItem;

class TSchedule final : public qv::TComObject<ITestSchedule> {
public:
  qv::HRESULT Plan(TScheduleItem* item, qv::LONG* code) override {
    if (qv::SysStringLen(item->bstrTitle) == 0) {
      *code = 281005005;
      return qv::S_FALSE;
    }
    const std::string id = "rec-" + qv::BstrToUtf8(item->bstrTitle) + "-" +
                           std::string(item->UTCTimeStart, strnlen(item->UTCTimeStart, sizeof item->UTCTimeStart));
    qv::SysFreeString(item->bstrExtRecID3);
    item->bstrExtRecID3 = qv::SysAllocStringUtf8(id);
    item->nDuration += 1;
    *code = 0;
    return qv::S_OK;
  }
  qv::HRESULT ChannelList(qv::VARIANT* list, qv::LONG* count, qv::LONG* code) override {
    qv::SAFEARRAY* array = qv::SafeArrayCreateVector(qv::VT_UI1, 0, static_cast<qv::ULONG>(*count));
    for (qv::LONG i = 0; i < *count; ++i) static_cast<std::uint8_t*>(array->pvData)[i] = i & 0xFF;
    qv::VariantClear(list);
    list->vt = qv::VT_ARRAY;
    list->parray = array;
    *count *= 2;
    *code = 0;
    return qv::S_OK;
  }
  qv::HRESULT Echo(qv::LONG value, qv::LONG* same) override {
    *same = value;
    return qv::S_OK;
  }
  qv::HRESULT ServerProcessId(qv::LONG* pid) override {
    *pid = static_cast<qv::LONG>(::getpid());
    return qv::S_OK;
  }
};

const qv::TServerClass Classes[] = {
    {{qv::test::CLSID_RemoteSchedule, "QvTest.Schedule.1", "QvTest.Schedule", "Schedule", "Apartment", ""},
     &qv::CreateServerObject<TSchedule>}};
const qv::TServerClass ForeignClasses[] = {
    {{qv::test::CLSID_ForeignSchedule, "QvTest.Foreign.1", "QvTest.Foreign", "Foreign", "Apartment", ""},
     &qv::CreateServerObject<TSchedule>}};

int Serve(int argc, char** argv) {
  const bool foreign = argc > 2 && std::strcmp(argv[1], "-owner-uid") == 0;
  if (argc > 2 && std::strcmp(argv[1], "-bus-end-mark") == 0) qv::test::MarkBusThreadEnd(argv[2]);
  qv::TLocalServer server(foreign ? std::span<const qv::TServerClass>(ForeignClasses)
                                  : std::span<const qv::TServerClass>(Classes));
  if (foreign) server.SetOwnerUserId(static_cast<std::uint32_t>(std::stoul(argv[2])));
  // Nobody may create anything on the foreign server, so it need not wait long.
  return server.Run(foreign ? 1000 : 10000);
}

int Hold() {
  qv::CoInitialize(nullptr);
  qv::EnableLocalServers();
  qv::TComPtr<ITestSchedule> schedule;
  qv::LONG pid = 0;
  if (qv::CoCreateInstance(qv::test::CLSID_RemoteSchedule, nullptr, qv::CLSCTX_LOCAL_SERVER,
                           ITestSchedule::iid, schedule.PutVoid()) != qv::S_OK ||
      schedule->ServerProcessId(&pid) != qv::S_OK) {
    std::puts("failed");
    return 1;
  }
  std::printf("held %d\n", pid);
  std::fflush(stdout);
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qv::test::RegisterTestScheduleMarshaller();
  if (argc > 1 && std::strcmp(argv[argc - 1], "-Embedding") == 0) return Serve(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "hold") == 0) return Hold();
  const bool install = argc > 1 && std::strcmp(argv[1], "-RegServerPerUser") == 0;
  if (install || (argc > 1 && std::strcmp(argv[1], "-UnregServerPerUser") == 0)) {
    return qv::RegisterLocalServer(Classes, qv::TRegistrationScope::PerUser, install) == qv::S_OK
               ? 0
               : 1;
  }
  std::fputs("usage: qv_com_remote_peer [-owner-uid UID | -bus-end-mark FILE] -Embedding | "
             "-RegServerPerUser | -UnregServerPerUser | hold\n",
             stderr);
  return 2;
}
