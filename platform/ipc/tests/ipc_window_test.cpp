/*
 * Tests windows on the session bus from both ends, with a probe program as the other process.
 * Where this process owns the window, the probe calls in and a recording window keeps what
 * arrived. Where the probe owns it, this process finds it and sends, and the probe's log shows
 * what got through. The remaining tests check how class and title become bus names and that a
 * broadcast reaches a subscriber.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <filesystem>

#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/tests/peer_run.h"
#include "platform/ipc/tests/test_core_application.h"
#include "platform/ipc/ipc_window.h"
#include "platform/ipc/remote_window.h"

namespace qv {
namespace {

// Runs the probe program while this process's event loop serves the bus.
TPeerRun RunProbe(const QStringList& arguments) {
  // RunPeer turns the event loop until the probe ends; a plain blocking wait would hold up the
  // very call the probe is waiting for. Trimming drops the newline after the probe's answer, so
  // results compare as "42" or "refused".
  TPeerRun run = RunPeer(QStringLiteral(QV_IPC_PROBE), arguments);
  run.Output = QString::fromStdString(run.Output).trimmed().toStdString();
  return run;
}

// Starts "ipc_probe serve" and waits until its window is on the bus.
class ServingProbe {
public:
  ServingProbe(const std::string& windowClass, const std::string& title)
      : log_(folder_.Path() + "/probe.log") {
    TestCoreApplication();
    probe_.start(QStringLiteral(QV_IPC_PROBE),
                 {"serve", QString::fromStdString(windowClass), QString::fromStdString(title),
                  QString::fromStdString(log_)});
    // The probe writes its first line, "ready" or "not registered", after it has tried to take the
    // name, so a log with text in it means the outcome is settled.
    WaitUntil([this] { return !Log().empty(); }, 3);
  }
  // Left alone, the probe could serve for 20 s. Waiting for its end also makes sure that it no
  // longer writes to the log when folder_ is destroyed.
  ~ServingProbe() {
    probe_.kill();
    probe_.waitForFinished();
  }
  std::string Log() const { return TextSoFar(log_); }

private:
  // Declared before log_, whose initialiser asks it for the path.
  TempFolder folder_;
  std::string log_;
  QProcess probe_;
};

// Holds the last message only; Count shows whether a refused call got through after all.
struct Received {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  std::optional<TIpcSender> Sender;
  int Count = 0;
};

// The handler keeps a reference, so received must outlive the window. The fixed 42 travels back
// over the bus and shows that the caller gets the window's own answer.
HWND RecordingWindow(Received& received) {
  return AllocateHWnd([&received](UINT msg, WPARAM w, LPARAM l) {
    received.Msg = msg;
    received.WParam = w;
    received.LParam = l;
    // Copied, because the pointer is null again once the call is over.
    if (const TIpcSender* sender = CurrentIpcSender()) received.Sender = *sender;
    ++received.Count;
    return LRESULT{42};
  });
}

TEST(IpcWindow, AcceptedMessagesFromTheSameUserReachTheWindowWithTheirSender) {
  TestCoreApplication();
  Received received;
  const HWND window = RecordingWindow(received);
  // Only one message number is accepted, with no copied data and no named messages. The title ends
  // in a two-byte UTF-8 letter, which has to come through the probe's arguments and the bus name
  // unchanged for the window to be found.
  TIpcWindow ipc("TQvTest", "Probe Fenster \xC3\xBC", window, {{WM_QV_INSTANCECOMMAND}, false, {}});
  ASSERT_TRUE(ipc.Registered());

  const TPeerRun accepted = RunProbe(
      {"send", "TQvTest", "Probe Fenster \xC3\xBC", QString::number(WM_QV_INSTANCECOMMAND), "3",
       "-1"});
  EXPECT_EQ(accepted.Output, "42");
  EXPECT_EQ(received.Count, 1);
  EXPECT_EQ(received.Msg, WM_QV_INSTANCECOMMAND);
  EXPECT_EQ(received.WParam, 3u);
  EXPECT_EQ(received.LParam, -1);
  ASSERT_TRUE(received.Sender);
  EXPECT_EQ(received.Sender->UserId, ::getuid());
  EXPECT_EQ(received.Sender->ProcessId, static_cast<std::uint32_t>(accepted.ProcessId));
  // rfind from position 0 tests the first character only: unique connection names begin with a
  // colon, well-known names do not.
  EXPECT_EQ(received.Sender->BusName.rfind(':', 0), 0u);
  EXPECT_EQ(CurrentIpcSender(), nullptr);

  // The number is not in the accepted set, so the probe gets no answer and the count stays at 1.
  EXPECT_EQ(RunProbe({"send", "TQvTest", "Probe Fenster \xC3\xBC",
                      QString::number(WM_QV_TRAYICON), "0", "0"})
                .Output,
            "refused");
  EXPECT_EQ(received.Count, 1);
  DeallocateHWnd(window);
}

// A recording window on the bus whose owner is another user, and calls to it from this one.
class IpcWindowOfAnotherUser : public ::testing::Test {
protected:
  ~IpcWindowOfAnotherUser() override { DeallocateHWnd(window_); }
  void SetUp() override {
    ASSERT_TRUE(ipc_.Registered());
    // No second account is needed: with the owner set to this user's id plus one, a probe run by
    // this user counts as foreign.
    ipc_.SetOwnerUserId(::getuid() + 1);
  }

  // What the calling probe reports.
  static std::string Call() {
    return RunProbe({"send", "TQvTest", "Quorvane", QString::number(WM_QV_INSTANCECOMMAND), "1", "0"}).Output;
  }

  // Members are built in this order, and each needs the earlier ones: the window's handler refers
  // to received_, and ipc_ needs both the application and the window.
  QCoreApplication& application_ = TestCoreApplication();
  Received received_;
  const HWND window_ = RecordingWindow(received_);
  TIpcWindow ipc_{"TQvTest", "Quorvane", window_, {{WM_QV_INSTANCECOMMAND}, false, {}}};
};

TEST_F(IpcWindowOfAnotherUser, RefusesTheCalls) {
  EXPECT_EQ(Call(), "refused");
  EXPECT_EQ(received_.Count, 0);
}

// Refused calls in numbers log the first and then counts, not a line each.
TEST_F(IpcWindowOfAnotherUser, LogsOnlyAFewLinesForAFloodOfRefusedCalls) {
  std::vector<std::string> lines;
  const TPlatformLogSink previous =
      SetPlatformLogSink([&](std::uint8_t, const std::string& text) { lines.push_back(text); });
  for (int call = 0; call < 12; ++call) EXPECT_EQ(Call(), "refused");
  // The sink refers to the local lines, so the previous one must be back before this test returns.
  SetPlatformLogSink(previous);
  EXPECT_EQ(received_.Count, 0);
  EXPECT_GE(lines.size(), 1u);
  EXPECT_LE(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_NE(line.find("refused"), std::string::npos) << line;
}

// A bus name has one owner. This process takes it first, so the probe logs "not registered" while
// the first window keeps its registration.
TEST(IpcWindow, ASecondOwnerOfTheSameWindowIsNotRegistered) {
  TestCoreApplication();
  Received received;
  const HWND window = RecordingWindow(received);
  TIpcWindow first("TQvTest", "Quorvane", window, {});
  ServingProbe probe("TQvTest", "Quorvane");
  EXPECT_TRUE(first.Registered());
  EXPECT_NE(probe.Log().find("not registered"), std::string::npos);
  DeallocateHWnd(window);
}

TEST(RemoteWindow, FindsAnotherProgramsWindowAndTalksToIt) {
  TestCoreApplication();
  // Nobody may hold the name yet; otherwise the later find could hit a window other than this
  // probe's.
  EXPECT_FALSE(TRemoteWindow::Find("TfrmStart", "Quorvane"));
  ServingProbe probe("TfrmStart", "Quorvane");
  const auto remote = TRemoteWindow::Find("TfrmStart", "Quorvane");
  ASSERT_TRUE(remote);
  EXPECT_FALSE(TRemoteWindow::Find("TfrmStart", "Quorvane2"));

  // The probe answers wParam + 100, here 1 + 100. icNormalStart is also the one value of this
  // message that does not make the probe quit, so it stays for the calls below.
  EXPECT_EQ(remote->Send(WM_QV_INSTANCECOMMAND, icNormalStart, 0, 5000), LRESULT{101});
  EXPECT_EQ(remote->Send(WM_QV_TRAYICON, 0, 0, 5000), std::nullopt);
  // Written in lower case on purpose of the rule that names match without regard to case. 123 +
  // 100 gives 223, and 0x00100005 appears in the log as 1048581.
  EXPECT_EQ(remote->SendNamed("quorvaneshowcastinfo", 123, 0x00100005, 5000), LRESULT{223});
  EXPECT_EQ(remote->SendNamed("QuorvaneRemindDone", 1, 0, 5000), std::nullopt);
  // The explicit length carries the string past its zero byte, where the literal alone would end.
  const std::string bytes("rec_item[\0x]", 11);
  EXPECT_EQ(remote->CopyData(7, bytes, 5000), LRESULT{100});

  const std::string uid = std::to_string(::getuid());
  // The whole log is compared, so a line from either of the two refused messages would fail the
  // test.
  EXPECT_EQ(probe.Log(), "ready\n" + std::to_string(WM_QV_INSTANCECOMMAND) + " 1 0 uid " + uid +
                             "\ncastinfo 123 1048581 uid " + uid + "\ncopydata 7 " + bytes +
                             "\n");
}

// A window name held on the bus by a program of another user is not talked to.
TEST(RemoteWindow, ANameHeldByAnotherUserIsNotUsed) {
  TestCoreApplication();
  ServingProbe probe("TFormIRMain", "IRdeoX");
  // This find succeeds, so the next one, which differs only in the user, can fail only because of
  // the user.
  ASSERT_TRUE(TRemoteWindow::Find("TFormIRMain", "IRdeoX", ::getuid()));
  EXPECT_FALSE(TRemoteWindow::Find("TFormIRMain", "IRdeoX", ::getuid() + 1));
  EXPECT_EQ(probe.Log(), "ready\n") << "nothing was sent to it";
}

// A message claiming to come from another program's window counts only from that window's owner.
TEST(RemoteWindow, OnlyItsOwnerSendsInItsName) {
  TestCoreApplication();
  ServingProbe probe("TFormIRMain", "IRdeoX");
  const auto remote = TRemoteWindow::Find("TFormIRMain", "IRdeoX");
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->OwnerBusName().rfind(':', 0), 0u);
  // No bus call is being handled here, so there is no sender to compare.
  EXPECT_FALSE(remote->SentCurrentMessage());

  // Stays empty if the handler never runs, so the comparison with false below also proves that the
  // message arrived.
  std::optional<bool> fromOwner;
  const HWND window = AllocateHWnd([&](UINT, WPARAM, LPARAM) {
    fromOwner = remote->SentCurrentMessage();
    return LRESULT{1};
  });
  TIpcWindow ipc("TQvTest", "Quorvane", window, {{WM_QV_INSTANCECOMMAND}, false, {}});
  ASSERT_TRUE(ipc.Registered());
  // This second probe is the same program under the same user, but it has a connection of its own
  // and so is not the window's owner.
  RunProbe({"send", "TQvTest", "Quorvane", QString::number(WM_QV_INSTANCECOMMAND), "1", "0"});
  EXPECT_EQ(fromOwner, false);
  EXPECT_FALSE(SentBy(nullptr, remote->OwnerBusName()));
  TIpcSender owner;
  owner.BusName = remote->OwnerBusName();
  EXPECT_TRUE(SentBy(&owner, remote->OwnerBusName()));
  EXPECT_FALSE(SentBy(&owner, ""));
  DeallocateHWnd(window);
}

// Other bytes than letters and digits become an underscore and two hex digits: the dot is 2E, so
// "a.b" gives "ca_2Eb". A class literally named "a_2Eb" must not land on that name, so an
// underscore cannot pass unchanged. The leading c keeps the class "9" from starting a name element
// with a digit, which D-Bus forbids in well-known names.
TEST(BusAddress, EveryClassAndTitleGivesAValidDistinctName) {
  EXPECT_EQ(WindowBusAddress("TfrmStart", "Quorvane").Service,
            "net.ostrel.Window.cTfrmStart.tQuorvane");
  EXPECT_EQ(WindowBusAddress("TfrmStart", "Quorvane").Path, "/Window/cTfrmStart/tQuorvane");
  EXPECT_EQ(WindowBusAddress("a.b", "").Service, "net.ostrel.Window.ca_2Eb.t");
  EXPECT_NE(WindowBusAddress("a.b", "").Service, WindowBusAddress("a_2Eb", "").Service);
  EXPECT_EQ(WindowBusAddress("9", "\xC3\xBC").Path, "/Window/c9/t_C3_BC");
}

class SignalCatcher : public QObject {
  Q_OBJECT

public slots:
  // Qt matches the slot by its parameter types, which must stay the same as the string, unsigned
  // and signed 64-bit values that the broadcast streams.
  void Message(const QString& name, qulonglong wParam, qlonglong lParam) {
    caught = name.toStdString() + " " + std::to_string(wParam) + " " + std::to_string(lParam);
  }

public:
  std::string caught;
};

TEST(BroadcastNamedMessage, ReachesEveryListenerOfTheSession) {
  TestCoreApplication();
  SignalCatcher catcher;
  // The empty service name accepts any sender, so this process's own broadcast arrives as well.
  ASSERT_TRUE(SessionBus().connect(
      QString(), QLatin1String(BroadcastObjectPath), QLatin1String(BroadcastInterface),
      QLatin1String(BroadcastSignal), &catcher,
      SLOT(Message(QString,qulonglong,qlonglong))));
  // A call to the bus daemon after the subscription: once it is answered, the daemon has the
  // match rule, which travelled before it on the same connection.
  SessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
  ASSERT_TRUE(BroadcastNamedMessage(ChannelSelectMessageName, 1234567, -2));
  // processEvents returns at once while nothing is pending, so the wait is bounded by time.
  const QDeadlineTimer deadline(5000);
  while (catcher.caught.empty() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  EXPECT_EQ(catcher.caught, "QuorvaneChannelSelect 1234567 -2");
}

}  // namespace
}  // namespace qv

#include "ipc_window_test.moc"
