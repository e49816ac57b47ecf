// The program Recbridge on a session bus of the test's own: its registration, started on
// demand by a client, and run as a service.
#include "mediacenter/recbridge_service.h"

#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QThread>

#include "mediacenter/tests/recbridge_fixture.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/remote/com_bus_names.h"
#include "platform/com/remote/remote_proxy.h"
#include "platform/com/remote/local_activation.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/whole_file.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/tests/test_core_application.h"

namespace qv::test {
namespace {

const std::string Program = QV_RECBRIDGE;

// Activation by class id finds the program under test here, because it is registered in the test's
// own temporary registry. A server that outlived its test would still hold the bus name when the
// next one begins, so TearDown waits until the name is free.
class RecbridgeServiceTest : public RecbridgeFixture {
protected:
  void SetUp() override {
    TestCoreApplication();
    // The base fixture puts the registry folder into the environment first, so the Recbridge run
    // at the end writes its registration there.
    RecbridgeFixture::SetUp();
    EnableLocalServers();
    // Calls on the object cross processes, so this side needs the interface's marshaller as well.
    RegisterWMCRecordMarshaller();
    ASSERT_EQ(RunRecbridgeSwitch("-RegServerPerUser"), 0);
  }
  void TearDown() override {
    EXPECT_TRUE(WaitUntil([] { return !RecbridgeServed(); }, 15));
    RecbridgeFixture::TearDown();
  }
  // Asks for a local server only, so the object cannot come from a library in this process. A
  // failure is noted but the function still returns, so callers assert on the pointer before they
  // use it.
  static TComPtr<IWMCRecord> Create() {
    TComPtr<IWMCRecord> record;
    EXPECT_EQ(CoCreateInstance(CLSID_WMCRecord, nullptr, CLSCTX_LOCAL_SERVER, IWMCRecord::iid,
                               record.PutVoid()),
              S_OK);
    return record;
  }
  // A log that cannot be read yet counts as empty, so a wait can poll for a line before the file
  // exists.
  static std::string EventLog() {
    return TryReadWholeFileText(RecbridgeEventLogFile()).value_or("");
  }
};

// SetUp has registered the program already, so the test starts by reading the keys, then
// unregisters and looks for what is left.
TEST_F(RecbridgeServiceTest, RegistersTheClassItsLibraryAndAppIdAndRemovesThem) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string key = "\\CLSID\\" + GuidToString(CLSID_WMCRecord);
  ASSERT_TRUE(reg.OpenKeyReadOnly(key + "\\LocalServer32"));
  EXPECT_EQ(reg.ReadString(""), QuoteArgument(Program));
  ASSERT_TRUE(reg.OpenKeyReadOnly(key));
  EXPECT_EQ(reg.ReadString(""), "WMCRecord Class");
  ASSERT_TRUE(reg.OpenKeyReadOnly(key + "\\TypeLib"));
  EXPECT_EQ(reg.ReadString(""), GuidToString(LIBID_RecbridgeLib));
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Recbridge.WMCRecord\\CurVer"));
  EXPECT_EQ(reg.ReadString(""), "Recbridge.WMCRecord.1");
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\TypeLib\\" + GuidToString(LIBID_RecbridgeLib) + "\\1.0"));
  EXPECT_EQ(reg.ReadString(""), "Recbridge 1.0 Type Library");
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\AppID\\Recbridge"));
  EXPECT_EQ(reg.ReadString("AppID"), GuidToString(APPID_Recbridge));

  // The switch is taken with a slash and in lower case as well as in the form SetUp uses.
  EXPECT_EQ(RunRecbridgeSwitch("/unregserverperuser"), 0);
  EXPECT_FALSE(reg.KeyExists(key));
  EXPECT_FALSE(reg.KeyExists("\\AppID\\Recbridge"));
  EXPECT_FALSE(reg.KeyExists("\\TypeLib\\" + GuidToString(LIBID_RecbridgeLib)));
  // An unknown switch ends with code 2, distinct from the -1 that stands for a program that did
  // not end in time.
  EXPECT_EQ(RunRecbridgeSwitch("-NoSuchSwitch"), 2);
}

// Unlike the per-user registration of SetUp, this switch writes under HKEY_LOCAL_MACHINE, so the
// keys are read from that root.
TEST_F(RecbridgeServiceTest, ServiceSwitchWritesTheServiceRecord) {
  ASSERT_EQ(RunRecbridgeSwitch("-Service"), 0);
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\SYSTEM\\CurrentControlSet\\Services\\Recbridge"));
  EXPECT_EQ(reg.ReadInteger("Type"), 0x10);
  EXPECT_EQ(reg.ReadInteger("Start"), 3);
  EXPECT_EQ(reg.ReadInteger("ErrorControl"), 1);
  // The stored command carries --service, so a start from this record runs the program as a
  // service and not as an on-demand server.
  EXPECT_EQ(reg.ReadString("ImagePath"), QuoteArgument(Program) + " --service");
  EXPECT_EQ(reg.ReadString("DisplayName"), "Recbridge");
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Classes\\AppID\\" + GuidToString(APPID_Recbridge)));
  EXPECT_EQ(reg.ReadString(""), "Recbridge");
  // LocalService ties the AppID to the service record by its key name, so the two have to agree.
  EXPECT_EQ(reg.ReadString("LocalService"), "Recbridge");
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Classes\\CLSID\\" + GuidToString(CLSID_WMCRecord) + "\\LocalServer32"));

  EXPECT_EQ(RunRecbridgeSwitch("-UnregServer"), 0);
  EXPECT_FALSE(reg.KeyExists("\\SYSTEM\\CurrentControlSet\\Services\\Recbridge"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Classes\\CLSID\\" + GuidToString(CLSID_WMCRecord)));
}

TEST_F(RecbridgeServiceTest, StartedOnDemandItPlansAcrossAndEndsAfterTheLastRelease) {
  ASSERT_FALSE(RecbridgeServed());
  TComPtr<IWMCRecord> record = Create();
  ASSERT_TRUE(record);
  EXPECT_TRUE(RecbridgeServed());
  TBStr folder(folder_.Path());
  LONG code = -1;
  ASSERT_EQ(record->RecorderInterfaceInitiatingATL(3, folder.Get(), &code), S_OK);
  EXPECT_EQ(code, 0);
  // Position 0 passes the check just because a channel text follows; without "S12" the answer
  // would be RecUnknownChannel.
  TRecordItem item("Tatort: Bärenjagd", 0);
  item.item.bstrChannelPos2 = SysAllocStringUtf8("S12");
  ASSERT_EQ(record->RecordExternalItemATL(&item.item, &code), S_OK);
  EXPECT_EQ(code, 0);
  // The item went out with the id "old", so the prefix shows that the back end's id came back
  // across the process border.
  EXPECT_EQ(item.Id().rfind("wmc-", 0), 0u) << item.Id();
  // The item crosses in both directions, so the title with its umlaut has to return unchanged
  // beside the new id.
  EXPECT_EQ(BstrToUtf8(item.item.bstrTitle), "Tatort: Bärenjagd");

  // Out-values of the methods that write them cross; the rest leave the caller's values.
  TVariant list;
  LONG count = 0;
  ASSERT_EQ(record->GetCustomTVChannelListATL2(&list, &count, &code), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(list.vt, VT_ARRAY);
  // The text is "1;Das Erste\n2;ZDF\n": 12 bytes for the first line and 6 for the second make 18.
  EXPECT_EQ(list.parray->rgsabound[0].cElements, 18u);
  // Starts at 9, with a pointer that is not null, so the 0 and the null below can come only from
  // the call.
  ULONG items = 9;
  DllSIFICustom* none = &item.item;
  EXPECT_EQ(record->EnumerateItemList2ATL(&items, &none, &code), S_OK);
  EXPECT_EQ(items, 0u);
  EXPECT_EQ(none, nullptr);
  // This method reports S_OK without writing a level, so 77 has to survive; a proxy that copied
  // back a zero would fail here.
  LONG quality = 77;
  EXPECT_EQ(record->GetQualityLevelsATL(0, &quality, nullptr, nullptr), S_OK);
  EXPECT_EQ(quality, 77);
  LONG connected = 0;
  EXPECT_EQ(record->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 1);

  EXPECT_EQ(record->RecorderInterfaceShutingDownATL(), S_OK);
  // Drops the last reference, after which the process ends by itself and its name leaves the bus.
  record.Reset();
  EXPECT_TRUE(WaitUntil([] { return !RecbridgeServed(); }));
}

// What a damaged or hostile client sends reaches no method, and the service goes on.
TEST_F(RecbridgeServiceTest, CallsTheStubCannotReadFailWithoutReachingTheObject) {
  // Keeps the server alive while the raw messages below go past the proxy.
  const TComPtr<IWMCRecord> record = Create();
  ASSERT_TRUE(record);
  // The unique name of the owning connection sends each raw call to this very process.
  const QString server = SessionBus().interface()->serviceOwner(
      QString::fromStdString(ClassBusName(CLSID_WMCRecord)));
  // Methods 1, 3 and 19 exist but get bytes that do not fit their arguments; 0 and 25 are refused
  // as method numbers.
  const struct {
    UINT method;
    QByteArray in;
    HRESULT expected;
  } cases[] = {
      {3, QByteArray("\x05\x00", 2), RPC_E_INVALID_DATA},  // an item cut short
      {19, QByteArray(4, '\0'), RPC_E_INVALID_DATA},        // bytes left over
      {1, QByteArray(), RPC_E_INVALID_DATA},                 // nothing where values belong
      {0, QByteArray(), RPC_E_INVALID_METHOD},
      {25, QByteArray(), RPC_E_INVALID_METHOD},
  };
  for (const auto& c : cases) {
    QDBusMessage call = QDBusMessage::createMethodCall(server, QStringLiteral("/Object/1"),
                                                       QLatin1String(ComInterface), QStringLiteral("Call"));
    call << QString::fromStdString(GuidToString(IWMCRecord::iid)) << c.method << c.in;
    const QDBusMessage reply = SessionBus().call(call);
    // A refused call still gets an ordinary reply of two values with the HRESULT first. The size
    // is asserted so that reading index 0 holds.
    ASSERT_EQ(reply.arguments().size(), 2) << c.method;
    EXPECT_EQ(reply.arguments()[0].toInt(), c.expected) << c.method;
  }
  // Starts at -1, so the 0 comes from the service: it still answers, and none of the bad calls
  // connected it.
  LONG connected = -1;
  EXPECT_EQ(record->GetRecorderConnectStatusATL(&connected), S_OK);
  EXPECT_EQ(connected, 0);
}

TEST_F(RecbridgeServiceTest, AsAServiceItStaysUntilSigtermAndLogsStartStopAndItsMessage) {
  // Takes the back end's registration away, so the connect below has to fail and leave its
  // message.
  ASSERT_EQ(RegisterServerLibrary(QV_FAKEFERNCAST, TRegistrationScope::PerUser, false), S_OK);
  QProcess service;
  service.start(QString::fromStdString(Program), {QStringLiteral("--service")});
  ASSERT_TRUE(service.waitForStarted());
  ASSERT_TRUE(WaitUntil(RecbridgeServed));
  // The name may be served before the line is written, so the log gets a wait of its own.
  EXPECT_TRUE(WaitUntil([] { return EventLog().find("Recbridge: Service started\n") != std::string::npos; }));
  {
    TComPtr<IWMCRecord> record = Create();
    ASSERT_TRUE(record);
    TBStr folder(folder_.Path());
    LONG code = 0;
    // Without its back end the connect fails at once; the message does not wait for anyone.
    EXPECT_EQ(record->RecorderInterfaceInitiatingATL(3, folder.Get(), &code), S_FALSE);
    EXPECT_EQ(code, RecUnknownError);
  }
  // As a service the program puts caption and text of the message into the event log as one line.
  EXPECT_NE(EventLog().find("Recbridge: ManagedRecorderInterfaceInitiating() Error 1: Couldn't initialize COM "
                            "Interface (_IManagedWMCRecordClass): HRESULT Failure <80040154>"),
            std::string::npos);
  // Released, a service stays.
  QThread::msleep(300);
  // Name and process are checked apart, since a process could give up its name and still run.
  EXPECT_TRUE(RecbridgeServed());
  EXPECT_EQ(service.state(), QProcess::Running);
  ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
  ASSERT_TRUE(service.waitForFinished(10000));
  // NormalExit rules out a death by the signal itself, so SIGTERM has to lead to an orderly stop.
  EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(service.exitCode(), 0);
  const std::string log = EventLog();
  EXPECT_NE(log.find("Recbridge: Service stopped\n"), std::string::npos) << log;
  EXPECT_LT(log.find("Service started"), log.find("Service stopped"));
}

// A client that connected and went without disconnecting leaves the program to end cleanly:
// on its own after the last release, or as a service on SIGTERM.
TEST_F(RecbridgeServiceTest, EndsWithCodeZeroAfterAConnectedClientVanished) {
  for (const bool asService : {false, true}) {
    SCOPED_TRACE(asService ? "service" : "on demand");
    QProcess server;
    // Started by the test and not by activation, so that there is a QProcess whose exit code can
    // be read.
    server.start(QString::fromStdString(Program),
                 {asService ? QStringLiteral("--service") : QStringLiteral("-Embedding")});
    ASSERT_TRUE(server.waitForStarted());
    // Once the name is served, Create reaches this process and starts no second one.
    ASSERT_TRUE(WaitUntil(RecbridgeServed));
    {
      TComPtr<IWMCRecord> record = Create();
      ASSERT_TRUE(record);
      TBStr folder(folder_.Path());
      LONG code = -1;
      // No shutdown call follows; leaving the block merely drops the reference, so the server has
      // to end with its back end still connected.
      ASSERT_EQ(record->RecorderInterfaceInitiatingATL(3, folder.Get(), &code), S_OK);
      EXPECT_EQ(code, 0);
    }
    // A service outlives the last release and needs the signal, while the on-demand run gets none.
    // The pause gives the release time to arrive first.
    if (asService) {
      QThread::msleep(300);
      ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
    }
    ASSERT_TRUE(server.waitForFinished(15000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
  }
}

}  // namespace
}  // namespace qv::test
