/*
 * Runs the COM local-server path end to end between this test process and a peer program.
 * CoCreateInstance looks up the class in a registry made for the test, starts the peer if nobody
 * owns the class's bus name yet, and hands back a proxy whose calls travel over the session bus.
 * The bus name and the server process outlive a single call, so the fixture waits at the end of
 * each test until the name is gone. Some tests go round the proxy and send raw bus messages to the
 * server, and others kill one side to see what the remaining one reports.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <fstream>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/registration.h"
#include "platform/com/remote/com_bus_names.h"
#include "platform/com/remote/local_activation.h"
#include "platform/com/remote/remote_proxy.h"
#include "platform/com/remote/tests/peer/test_schedule.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/tests/test_core_application.h"

namespace qv {
namespace {

using test::CLSID_ForeignSchedule;
using test::CLSID_RemoteSchedule;
using test::ITestSchedule;
using test::TScheduleItem;

// The build passes this path in. It is run directly to register the class and, quoted, becomes
// part of the command lines the tests register.
const std::string Peer = QV_COM_REMOTE_PEER;

// Asks the bus whether anyone owns the class's name. A query that fails counts as not served.
bool ClassServed(REFCLSID clsid) {
  const auto owned = SessionBus().interface()->isServiceRegistered(
      QString::fromStdString(ClassBusName(clsid)));
  return owned.isValid() && owned.value();
}

// Ended, or ended and not yet reaped by its parent.
bool ProcessEnded(LONG pid) {
  // The second field is the program's name in parentheses and may itself hold spaces or a ')', so
  // the state is looked for after the last ')'. In "42 (a) b) Z 1" that is the 'Z' two characters
  // further on.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // Without a stat file there is no such process any more.
  if (!std::getline(stat, line)) return true;
  const auto state = line.rfind(')');
  return state == std::string::npos || line.substr(state + 2, 1) == "Z";
}

// Writes the class's keys from this process instead of letting the peer do it, so that a test can
// choose the command line: extra options, or a program that does not exist. A failed ASSERT leaves
// only this helper, not the test that called it.
void RegisterLocalClass(REFCLSID clsid, const std::string& commandLine) {
  TClassRegistration registration{clsid, "QvTest.Remote.1", "QvTest.Remote", "Remote", "", "", true};
  ASSERT_EQ(ApplyRegistration(ClassRegistrationKeys(registration), TRegistrationScope::PerUser,
                              commandLine),
            S_OK);
}

// env_ is declared after folder_ and so is destroyed first, while the folder its variable points
// into is still there.
class LocalServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestCoreApplication();
    // This has to come before RegisterPeer: the peer is a process of its own and finds the test's
    // registry through the environment.
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EnableLocalServers();
    test::RegisterTestScheduleMarshaller();
    RegisterPeer("-RegServerPerUser");
  }
  // Waits for the peer to finish, so the keys are complete on return. The peer exits with 0 only
  // if its registration returned S_OK.
  static void RegisterPeer(const std::string& option) {
    TProcess registration = TProcess::Start(Peer, {option});
    ASSERT_TRUE(registration.WaitFor(15000));
    ASSERT_EQ(registration.ExitCode(), 0u);
  }
  // The test body's locals are destroyed by now, and with them the proxies that kept the server
  // alive.
  void TearDown() override {
    // The next test starts a server of its own.
    EXPECT_TRUE(WaitUntil([] { return !ClassServed(CLSID_RemoteSchedule); }, 15));
    CoUninitialize();
  }

  // A failure is only recorded here and the result is then empty, so callers check it before they
  // use it.
  static TComPtr<ITestSchedule> Create(DWORD context = CLSCTX_LOCAL_SERVER) {
    TComPtr<ITestSchedule> schedule;
    EXPECT_EQ(CoCreateInstance(CLSID_RemoteSchedule, nullptr, context, ITestSchedule::iid,
                               schedule.PutVoid()),
              S_OK);
    return schedule;
  }
  // The peer answers with its own getpid(), which tells in which process the object lives. A
  // failed call gives 0.
  static LONG ServerOf(const TComPtr<ITestSchedule>& schedule) {
    LONG pid = 0;
    EXPECT_EQ(schedule->ServerProcessId(&pid), S_OK);
    return pid;
  }

  TempFolder folder_;
  ScopedEnvironment env_;
};

TEST_F(LocalServerTest, FirstCreationStartsTheServerAndLaterOnesShareIt) {
  ASSERT_FALSE(ClassServed(CLSID_RemoteSchedule));
  // Every kind of server is allowed here, yet only the local one is registered, so the creation
  // must end up there.
  const TComPtr<ITestSchedule> first = Create(CLSCTX_ALL);
  ASSERT_TRUE(first);
  EXPECT_TRUE(ClassServed(CLSID_RemoteSchedule));
  const LONG server = ServerOf(first);
  EXPECT_NE(server, static_cast<LONG>(::getpid()));
  // The second creation finds the class already served; the equal process id below shows that no
  // second server was started.
  const TComPtr<ITestSchedule> second = Create();
  ASSERT_TRUE(second);
  EXPECT_EQ(ServerOf(second), server);
  LONG same = 0;
  EXPECT_EQ(second->Echo(-77, &same), S_OK);
  EXPECT_EQ(same, -77);
}

TEST_F(LocalServerTest, ServerRegistersItselfAsTheLocalServerOfItsClass) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string key = "\\CLSID\\" + GuidToString(CLSID_RemoteSchedule);
  ASSERT_TRUE(reg.OpenKeyReadOnly(key + "\\LocalServer32"));
  // The key's default value is the peer's path alone, quoted so that a path with spaces stays one
  // argument.
  EXPECT_EQ(reg.ReadString(""), QuoteArgument(Peer));
  EXPECT_FALSE(reg.KeyExists(key + "\\InprocServer32"));
  // Unregistering removes the whole class key, after which a creation finds no class at all.
  RegisterPeer("-UnregServerPerUser");
  EXPECT_FALSE(reg.KeyExists(key));
  TComPtr<ITestSchedule> schedule;
  EXPECT_EQ(CoCreateInstance(CLSID_RemoteSchedule, nullptr, CLSCTX_LOCAL_SERVER,
                             ITestSchedule::iid, schedule.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(LocalServerTest, InProcessOnlyCreationDoesNotReachTheLocalServer) {
  TComPtr<ITestSchedule> schedule;
  EXPECT_EQ(CoCreateInstance(CLSID_RemoteSchedule, nullptr, CLSCTX_INPROC_SERVER,
                             ITestSchedule::iid, schedule.PutVoid()),
            REGDB_E_CLASSNOTREG);
  // The refusal must not have started the server on the side.
  EXPECT_FALSE(ClassServed(CLSID_RemoteSchedule));
}

TEST_F(LocalServerTest, InOutRecordComesBackWithTheServersChanges) {
  const TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  // The record mixes values that are easily lost on the way: a null text next to an empty one, a
  // text outside ASCII, a negative number and bytes behind a terminator.
  TScheduleItem item{};
  item.bstrTitle = SysAllocStringUtf8("Tatort: Bärenjagd");
  item.nChID = 71;
  item.nKanum = 1234567;
  item.channelPos = 7.25;
  item.bstrChannelPos2 = nullptr;
  std::memcpy(item.UTCTimeStart, "20091218 201500", 16);
  // Fifteen characters, a NUL, the 'x' and the literal's own NUL fill all 18 bytes. The comparison
  // below covers all of them, so the field must cross whole and not stop at the first NUL.
  std::memcpy(item.UTCTimeEnd, "20091218 214500\0x", 18);
  item.nDuration = 90;
  item.bstrShortDesc = SysAllocStringUtf8("");
  item.nQualityLevel1 = -3;
  item.bstrExtRecID3 = SysAllocStringUtf8("old id");
  // Starts at a value the server does not answer with, so the 0 below must have come from it.
  LONG code = -1;
  ASSERT_EQ(schedule->Plan(&item, &code), S_OK);
  EXPECT_EQ(code, 0);
  // The peer builds the id from "rec-", the title, "-" and the start time, and puts it in place of
  // "old id". It also adds 1 to the duration, so 90 becomes 91.
  EXPECT_EQ(BstrToUtf8(item.bstrExtRecID3), "rec-Tatort: Bärenjagd-20091218 201500");
  EXPECT_EQ(item.nDuration, 91);
  EXPECT_EQ(BstrToUtf8(item.bstrTitle), "Tatort: Bärenjagd");
  EXPECT_EQ(item.nChID, 71);
  EXPECT_EQ(item.nKanum, 1234567);
  EXPECT_EQ(item.channelPos, 7.25);
  EXPECT_EQ(item.bstrChannelPos2, nullptr);
  ASSERT_NE(item.bstrShortDesc, nullptr);
  EXPECT_EQ(SysStringLen(item.bstrShortDesc), 0u);
  EXPECT_EQ(std::string(item.UTCTimeEnd, 18), std::string("20091218 214500\0x", 18));
  EXPECT_EQ(item.nQualityLevel1, -3);

  // Out-values come back with a failure code too.
  SysFreeString(item.bstrTitle);
  // SysFreeString leaves the pointer as it was. Unless it is nulled, the next Plan would read
  // freed memory and ClearScheduleItem would free it a second time.
  item.bstrTitle = nullptr;
  EXPECT_EQ(schedule->Plan(&item, &code), S_FALSE);
  EXPECT_EQ(code, 281005005);
  test::ClearScheduleItem(item);
}

TEST_F(LocalServerTest, ByteArrayInAVariantReplacesWhatTheCallerHeld) {
  const TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  // The caller's own array starts at index 3 and has two elements, so neither its bounds nor its
  // size can be mistaken for the server's answer.
  TVariant list = TVariant::Array(SafeArrayCreateVector(VT_UI1, 3, 2), VT_UI1);
  LONG count = 5;
  LONG code = -1;
  ASSERT_EQ(schedule->ChannelList(&list, &count, &code), S_OK);
  EXPECT_EQ(code, 0);
  // The peer makes `count` bytes, here 5, and then doubles the count to 10; the array's size and
  // the returned count therefore differ.
  EXPECT_EQ(count, 10);
  // The peer sets the bare VT_ARRAY without an element type, and exactly that must arrive.
  ASSERT_EQ(list.vt, VT_ARRAY);
  ASSERT_NE(list.parray, nullptr);
  EXPECT_EQ(list.parray->rgsabound[0].lLbound, 0);
  ASSERT_EQ(list.parray->rgsabound[0].cElements, 5u);
  const auto* bytes = static_cast<const std::uint8_t*>(list.parray->pvData);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(LocalServerTest, AnUnknownCreatedRemotelyAnswersForTheServersInterfaces) {
  TComPtr<IUnknown> object;
  ASSERT_EQ(CoCreateInstance(CLSID_RemoteSchedule, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             object.PutVoid()),
            S_OK);
  // Only IUnknown was asked for at creation, so ITestSchedule has to be obtained by a
  // QueryInterface that reaches the object in the server.
  const auto schedule = object.As<ITestSchedule>();
  ASSERT_TRUE(schedule);
  LONG same = 0;
  EXPECT_EQ(schedule->Echo(5, &same), S_OK);
  EXPECT_EQ(same, 5);
  // No pair is registered for this interface, so it cannot cross.
  EXPECT_FALSE(object.As<IClassFactory>());
}

TEST_F(LocalServerTest, ServerEndsAfterTheLastRelease) {
  TComPtr<ITestSchedule> first = Create();
  TComPtr<ITestSchedule> second = first.As<IUnknown>().As<ITestSchedule>();
  ASSERT_TRUE(first && second);
  const LONG server = ServerOf(first);
  first.Reset();
  LONG same = 0;
  // One reference is still held, so the server must keep running and answering.
  EXPECT_EQ(second->Echo(1, &same), S_OK);
  EXPECT_FALSE(ProcessEnded(server));
  second.Reset();
  EXPECT_TRUE(WaitUntil([server] { return ProcessEnded(server); }));
  // The bus drops a name when its owner's connection ends, so the class is free again once the
  // process is gone.
  EXPECT_FALSE(ClassServed(CLSID_RemoteSchedule));
}

// The server's program waits for its bus thread, whose end the peer slows down and marks.
TEST_F(LocalServerTest, ServerEndsOnlyAfterItsBusThreadHasEnded) {
  const std::string mark = folder_.Path() + "/bus-thread-ended";
  // Replaces the registration made in SetUp. The peer reads its option from the first argument and
  // expects -Embedding as the last.
  RegisterLocalClass(CLSID_RemoteSchedule,
                     QuoteArgument(Peer) + " -bus-end-mark " + QuoteArgument(mark));
  TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  const LONG server = ServerOf(schedule);
  schedule.Reset();
  ASSERT_TRUE(WaitUntil([server] { return ProcessEnded(server); }));
  // The mark is the bus thread's last step, so finding it once the process has ended shows that
  // the program waited. A missing file reads as "" and fails the comparison.
  EXPECT_EQ(TryReadWholeFileText(mark).value_or(""), "ended\n");
}

TEST_F(LocalServerTest, ServerEndsWhenItsOnlyClientIsKilled) {
  QProcess holder;
  holder.start(QString::fromStdString(Peer), {QStringLiteral("hold")});
  // The holder prints its line only after it has created its object, so output means that the
  // server is running and in use.
  ASSERT_TRUE(holder.waitForReadyRead(15000));
  const std::string line = holder.readLine().trimmed().toStdString();
  ASSERT_EQ(line.rfind("held ", 0), 0u) << line;
  // "held " is five characters long, so "held 4711" gives 4711.
  const LONG server = std::stoi(line.substr(5));
  EXPECT_TRUE(ClassServed(CLSID_RemoteSchedule));
  ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
  holder.waitForFinished();
  // SIGKILL left the client no chance to release its object; the server has to notice the loss by
  // itself.
  EXPECT_TRUE(WaitUntil([server] { return ProcessEnded(server); }));
}

TEST_F(LocalServerTest, ProxyOfAServerThatEndedReportsItGone) {
  TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  const LONG server = ServerOf(schedule);
  ::kill(server, SIGKILL);
  ASSERT_TRUE(WaitUntil([server] { return ProcessEnded(server); }));
  LONG same = 0;
  // Gone before the call or while it was on its way.
  const HRESULT hr = schedule->Echo(3, &same);
  EXPECT_TRUE(hr == RPC_E_DISCONNECTED || hr == RPC_E_SERVER_DIED) << hr;
  // When the transport fails, the proxy returns before it reads any out-values, so the caller's
  // variable is untouched.
  EXPECT_EQ(same, 0);
}

// Uses a class of its own. TearDown watches only the other class, so the test waits for this
// server's end itself.
TEST_F(LocalServerTest, CallerOfAnotherUserIsRefused) {
  // The server accepts only the user id one above this process's own, which makes the test the
  // wrong user.
  RegisterLocalClass(CLSID_ForeignSchedule,
                     QuoteArgument(Peer) + " -owner-uid " + std::to_string(::getuid() + 1));
  TComPtr<ITestSchedule> schedule;
  EXPECT_EQ(CoCreateInstance(CLSID_ForeignSchedule, nullptr, CLSCTX_LOCAL_SERVER,
                             ITestSchedule::iid, schedule.PutVoid()),
            E_ACCESSDENIED);
  EXPECT_FALSE(schedule);
  // With nothing created it does not stay.
  EXPECT_TRUE(WaitUntil([] { return !ClassServed(CLSID_ForeignSchedule); }));
}

// What a damaged or hostile client sends reaches no method.
TEST_F(LocalServerTest, CallsTheStubCannotReadFailWithoutReachingTheObject) {
  // Holding this object keeps the server up and makes this process's bus connection its holder, so
  // the calls below are judged by their contents and not by who sends them.
  const TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  const QString server = SessionBus().interface()->serviceOwner(
      QString::fromStdString(ClassBusName(CLSID_RemoteSchedule)));
  // Method numbers are those of the stub. Echo (3) reads four of its eight bytes and leaves four;
  // in ChannelList (2) the type 3 is VT_I4, which may not cross; 99 lies beyond the four methods.
  const struct {
    UINT method;
    QByteArray in;
    HRESULT expected;
  } cases[] = {
      {1, QByteArray("\x05\x00", 2), RPC_E_INVALID_DATA},     // a record cut short
      {3, QByteArray(8, '\0'), RPC_E_INVALID_DATA},            // bytes left over
      {2, QByteArray("\x03\x00\x00\x00", 4), RPC_E_INVALID_DATA},  // a VARIANT of a number
      {99, QByteArray(), RPC_E_INVALID_METHOD},
  };
  for (const auto& c : cases) {
    QDBusMessage call = QDBusMessage::createMethodCall(server, QStringLiteral("/Object/1"),
                                                       QLatin1String(ComInterface),
                                                       QStringLiteral("Call"));
    call << QString::fromStdString(GuidToString(ITestSchedule::iid)) << c.method << c.in;
    const QDBusMessage reply = SessionBus().call(call);
    // A refusal is an ordinary reply with two arguments, not a bus error; the first argument is
    // the HRESULT.
    ASSERT_EQ(reply.arguments().size(), 2) << c.method;
    EXPECT_EQ(reply.arguments()[0].toInt(), c.expected) << c.method;
  }
  LONG same = 0;
  EXPECT_EQ(schedule->Echo(11, &same), S_OK);
  EXPECT_EQ(same, 11);
}

// More than the bus carries fails the one call, on either way; caller and server go on.
TEST_F(LocalServerTest, ACallOrAnswerTooLargeForTheBusFailsAndTheCallerGoesOn) {
  const TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  TScheduleItem item{};
  item.bstrTitle = SysAllocStringLen(nullptr, 20u << 20);  // 40 MiB of text
  LONG code = -1;
  EXPECT_EQ(schedule->Plan(&item, &code), RPC_E_INVALID_DATA);
  // The call is refused before it is sent, so `code` keeps its -1.
  EXPECT_EQ(code, -1);
  test::ClearScheduleItem(item);

  TVariant list;
  // Here the in-values are small and the call does reach the object; it is the answer of
  // 41,943,040 bytes that is too large. The caller's list then stays empty.
  LONG count = 40 << 20;
  EXPECT_EQ(schedule->ChannelList(&list, &count, &code), RPC_E_INVALID_DATA);
  EXPECT_EQ(list.vt, VT_EMPTY);

  LONG same = 0;
  EXPECT_EQ(schedule->Echo(4, &same), S_OK);
  EXPECT_EQ(same, 4);
}

TEST_F(LocalServerTest, AnotherConnectionCannotCallObjectsItDoesNotHold) {
  const TComPtr<ITestSchedule> schedule = Create();
  ASSERT_TRUE(schedule);
  const QString server = SessionBus().interface()->serviceOwner(
      QString::fromStdString(ClassBusName(CLSID_RemoteSchedule)));
  // A second connection of the same process has a bus name of its own, so to the server it is a
  // different client.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  QDBusMessage call = QDBusMessage::createMethodCall(server, QStringLiteral("/Object/1"),
                                                     QLatin1String(ComInterface),
                                                     QStringLiteral("Release"));
  // If this Release were accepted, it would take the object away from the proxy that holds it. The
  // Echo below shows that the object is still there.
  const QDBusMessage reply = other.call(call);
  EXPECT_EQ(reply.errorName(), QLatin1String(ComUnknownObjectError));
  QDBusConnection::disconnectFromBus("other");
  LONG same = 0;
  EXPECT_EQ(schedule->Echo(9, &same), S_OK);
}

TEST_F(LocalServerTest, CreationFailuresHaveTheirCodes) {
  // No proxy and stub are registered for this interface, so the server's object cannot be handed
  // over as it.
  constexpr IID unpaired = Guid("{7C3E2AFF-5B4D-4E8F-9A61-0D2C3B4A5F11}");
  TComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_RemoteSchedule, nullptr, CLSCTX_LOCAL_SERVER, unpaired,
                             object.PutVoid()),
            E_NOINTERFACE);
  // The class is registered properly, but its command line names a program that is not there, so
  // starting it is what fails.
  constexpr CLSID serverless = Guid("{7C3E2AFE-5B4D-4E8F-9A61-0D2C3B4A5F11}");
  RegisterLocalClass(serverless, QuoteArgument(folder_.Path() + "/no such server"));
  EXPECT_EQ(CoCreateInstance(serverless, nullptr, CLSCTX_LOCAL_SERVER,
                             ITestSchedule::iid, object.PutVoid()),
            CO_E_SERVER_EXEC_FAILURE);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace qv
