/*
 * Runs a TSessionEvents against the session bus and an overridden clock, and judges it by the
 * names its three handlers append to the fixture's event list. Bus signals need a turning event
 * loop, so a test sends one, pumps, and then looks at the list. The tests own logind's bus name
 * themselves, which lets them send the same signal from its owner and from a stranger.
 */
#include "platform/ipc/session_events.h"

#include "platform/core/clock.h"
#include "platform/ipc/session_bus.h"
#include "platform/ipc/tests/test_core_application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace qv {
namespace {

class SessionEventsTest : public ::testing::Test {
protected:
  void SetUp() override { TestCoreApplication(); }

  TSessionEvents::THandlers Recording() {
    return {[this] { events.push_back("suspend"); }, [this] { events.push_back("resume"); },
            [this] { events.push_back("time"); }};
  }

  // Emits logind's signal from a connection of its own, which owns logind's name when asked.
  static void EmitPrepareForSleep(const QString& connection, bool sleeping) {
    // Qt returns the open connection when the name is already known, so "logind" sends from the
    // one that registered the service, while "impostor" opens a new one.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << sleeping;
    bus.send(signal);
  }

  // Counts events since the test began, not new ones: Pump(2) after one event waits for one more.
  // A timeout just returns and leaves the failure to the caller's expectation.
  void Pump(std::size_t count, int timeoutMs = 3000) {
    QElapsedTimer waited;
    waited.start();
    while (events.size() < count && waited.elapsed() < timeoutMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  std::vector<std::string> events;
};

TEST_F(SessionEventsTest, LogindsSignalSuspendsAndResumesAndOthersAreIgnored) {
  QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logind");
  ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
  TSessionEvents session(Recording(), SessionBus());
  ASSERT_TRUE(session.ListensForSleep());

  // One signal at a time, as a machine sleeps between them.
  EmitPrepareForSleep("impostor", true);
  Pump(1, 300);  // gives a wrongly accepted signal its time
  EXPECT_TRUE(events.empty());
  EmitPrepareForSleep("logind", true);
  Pump(1);
  EmitPrepareForSleep("logind", false);
  Pump(2);
  EXPECT_EQ(events, (std::vector<std::string>{"suspend", "resume"}));
  QDBusConnection::disconnectFromBus("impostor");
  // Qt keeps named connections for the whole process; closing this one gives up logind's name, so
  // another test can register it.
  QDBusConnection::disconnectFromBus("logind");
}

TEST_F(SessionEventsTest, AWallClockJumpAgainstTheTickCountIsATimeChange) {
  std::int64_t wall = 1'765'800'000'000;
  std::int64_t tick = 5'000'000;
  ScopedClockOverride clock({[&] { return wall; }, [&] { return tick; }});
  TSessionEvents session(Recording(), SessionBus());
  struct Step {
    std::int64_t wallStep, tickStep;
    bool changed;
  };
  // What counts is the wall step less the tick step: 2900 - 1000 = 1900 is no change, 3100 - 1000
  // = 2100 is one. The matched step after it must be quiet, so a jump is reported once.
  for (const Step step : {Step{1000, 1000, false}, Step{2900, 1000, false}, Step{3100, 1000, true},
                          Step{1000, 1000, false}, Step{-3600'000, 1000, true}, Step{0, 1500, false}}) {
    wall += step.wallStep;
    tick += step.tickStep;
    EXPECT_EQ(session.CheckClock(), step.changed) << step.wallStep << " " << step.tickStep;
  }
  EXPECT_EQ(events, (std::vector<std::string>{"time", "time"}));
}

TEST_F(SessionEventsTest, TheSleepItselfIsNoClockChange) {
  QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logind");
  ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
  std::int64_t wall = 1'765'800'000'000;
  std::int64_t tick = 5'000'000;
  ScopedClockOverride clock({[&] { return wall; }, [&] { return tick; }});
  TSessionEvents session(Recording(), SessionBus());
  EmitPrepareForSleep("logind", true);
  Pump(1);
  wall += 3600'000;  // an hour asleep; the tick count stood still
  EmitPrepareForSleep("logind", false);
  Pump(2);
  // The wall clock is now 3,600,000 ms ahead of the tick count, yet the check must stay quiet once
  // the resume has been delivered.
  EXPECT_FALSE(session.CheckClock());
  EXPECT_EQ(events, (std::vector<std::string>{"suspend", "resume"}));
  QDBusConnection::disconnectFromBus("logind");
}

}  // namespace
}  // namespace qv
