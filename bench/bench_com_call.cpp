// One call from a client to an object in a local server over the session bus: the round trip
// of a bare 32-bit value, and of the recording item record in and out. Needs a session bus
// (run it under dbus-run-session); the server is the local-server tests' peer program.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/registration.h"
#include "platform/com/remote/local_activation.h"
#include "platform/com/remote/tests/peer/test_schedule.h"
#include "platform/core/process.h"

namespace {

using qv::test::ITestSchedule;

// The registry root in a folder of its own, the class registered to the peer, one object.
class TScheduleSession {
public:
  TScheduleSession() {
    char folder[] = "/tmp/qv_bench_com_XXXXXX";
    folder_ = ::mkdtemp(folder);
    ::setenv("QUORVANE_REGISTRY_ROOT", (folder_ + "/registry").c_str(), 1);
    qv::CoInitialize(nullptr);
    qv::EnableLocalServers();
    qv::test::RegisterTestScheduleMarshaller();
    const qv::TClassRegistration registration{qv::test::CLSID_RemoteSchedule, "QvBench.Schedule.1",
                                              "QvBench.Schedule", "Schedule", "", "", true};
    qv::ApplyRegistration(qv::ClassRegistrationKeys(registration),
                          qv::TRegistrationScope::PerUser, qv::QuoteArgument(QV_COM_REMOTE_PEER));
    qv::CoCreateInstance(qv::test::CLSID_RemoteSchedule, nullptr, qv::CLSCTX_LOCAL_SERVER,
                         ITestSchedule::iid, schedule_.PutVoid());
  }
  ~TScheduleSession() {
    schedule_.Reset();
    qv::CoUninitialize();
    std::filesystem::remove_all(folder_);
  }
  ITestSchedule* Schedule() const { return schedule_.Get(); }

private:
  std::string folder_;
  qv::TComPtr<ITestSchedule> schedule_;
};

void BM_CrossProcessCall(benchmark::State& state) {
  const TScheduleSession session;
  if (session.Schedule() == nullptr) {
    state.SkipWithError("no local server (is there a session bus?)");
    return;
  }
  qv::LONG same = 0;
  for (auto _ : state) {
    session.Schedule()->Echo(42, &same);
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_CrossProcessCall)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CrossProcessRecordCall(benchmark::State& state) {
  const TScheduleSession session;
  if (session.Schedule() == nullptr) {
    state.SkipWithError("no local server (is there a session bus?)");
    return;
  }
  qv::test::TScheduleItem item{};
  item.bstrTitle = qv::SysAllocStringUtf8("Tatort");
  item.bstrShortDesc = qv::SysAllocStringUtf8("Krimi aus Münster");
  item.channelPos = 7;
  std::memcpy(item.UTCTimeStart, "20091218 201500", 16);
  std::memcpy(item.UTCTimeEnd, "20091218 214500", 16);
  qv::LONG code = 0;
  for (auto _ : state) {
    session.Schedule()->Plan(&item, &code);
    benchmark::DoNotOptimize(code);
  }
  qv::test::ClearScheduleItem(item);
}
BENCHMARK(BM_CrossProcessRecordCall)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
