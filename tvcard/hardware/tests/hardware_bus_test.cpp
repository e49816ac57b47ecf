/*
 * Drives the video objects over the fake driver's message bus, as owner of the card and as client
 * of another owner. A test posts messages through the bus watch under a chosen process id, then
 * checks how the object changed and what it posted under this process's own id. Messages arrive on
 * another thread, so a test takes the heard count as a mark, acts, and then waits for or collects
 * what came after that mark. Where a real second process must hold the card, a test starts the
 * owner program and ends it again.
 */
#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

#include "peers/fakewdrk/driver_hardware.h"
#include "platform/core/process.h"
#include "tvcard/hardware/message_dispatcher.h"
#include "tvcard/hardware/tests/wdrk_fixture.h"
#include "tvcard/hardware/video_families.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr auto BusWait = 15s;
// The process id in a message is all that tells an own message from a foreign one. OtherId only
// has to differ from it; no process need exist behind the number.
const LONG OwnId = static_cast<LONG>(::getpid());
const LONG OtherId = OwnId + 1;

// Everything on the fake driver's bus as one more program of this process hears it, and posts
// of its own, made to look as if any process had sent them.
class TBusWatch {
public:
  using TFilter = std::function<bool(const HardwareMessage&)>;

  // The list is shared by all watches of the process, so it is emptied before the callback is set;
  // emptying it afterwards could drop messages already heard.
  TBusWatch() : hardware_(NewFakeDriverHardware()) {
    {
      std::lock_guard lock(mutex_);
      heard_.clear();
    }
    if (!hardware_ || FAILED(hardware_->SetMessageCallback(&Heard)))
      throw std::runtime_error("the bus cannot be heard");
  }
  // The callback goes before hardware_ is released with the other members.
  ~TBusWatch() { hardware_->SetMessageCallback(nullptr); }

  void Post(LONG code, LONG hardwareCode, LONG processId, LONG value) {
    hardware_->PostMessage(code, hardwareCode, 0, processId, value);
  }
  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return heard_.size();
  }
  // Waits until what this process posted so far has been heard; the count then.
  std::size_t Settle() {
    // The mark is taken before the post. Taken after it, the marker message could already lie
    // below the mark and the wait would run to its time-out.
    const std::size_t mark = Count();
    Post(MsgTvChannelListChanged, SettleCode, OwnId, 0);
    WaitFor(mark, [](const HardwareMessage& m) { return m.HardwareCode == SettleCode; });
    return Count();
  }
  // The messages heard from `from` on that pass the filter.
  std::vector<HardwareMessage> Since(std::size_t from, const TFilter& filter) {
    // Copies the matches out under the lock, so the caller can look at them while new messages
    // arrive. A `from` at or past the end gives an empty list.
    std::lock_guard lock(mutex_);
    std::vector<HardwareMessage> found;
    for (std::size_t i = from; i < heard_.size(); ++i) {
      if (filter(heard_[i])) found.push_back(heard_[i]);
    }
    return found;
  }
  // Waits until a message from `from` on passes the filter; the first that does.
  std::optional<HardwareMessage> WaitFor(std::size_t from, const TFilter& filter) {
    // Messages already heard from `from` on count too, so the post may come before this call as
    // long as the mark was taken earlier. The filter runs with mutex_ held and must not call back
    // into the watch, which would lock it twice. After 15 seconds without a match the result is
    // empty.
    std::unique_lock lock(mutex_);
    std::optional<HardwareMessage> found;
    arrived_.wait_for(lock, BusWait, [&] {
      for (std::size_t i = from; i < heard_.size() && !found; ++i) {
        if (filter(heard_[i])) found = heard_[i];
      }
      return found.has_value();
    });
    return found;
  }

private:
  // No video object in these tests has this hardware code, so the marker changes none of them and
  // a filter on the code can leave it out.
  static constexpr LONG SettleCode = 99;

  // The driver is handed the bare address of this function and no object with it, which is why the
  // state it fills is static as well.
  static std::int32_t Heard(HardwareMessage message) {
    std::lock_guard lock(mutex_);
    heard_.push_back(message);
    arrived_.notify_all();
    return 0;
  }

  // One set for the whole process: two watches alive at once would write to the same list.
  static inline std::mutex mutex_;
  static inline std::condition_variable arrived_;
  static inline std::vector<HardwareMessage> heard_;
  TComPtr<IDriverHardware> hardware_;
};

// Matches on code and sender only; hardware code and value are left for the test to check.
auto Is(std::int32_t code, LONG processId) {
  return [code, processId](const HardwareMessage& m) {
    return m.Code == code && m.ProcessId == processId;
  };
}

// A family object that tells the test the values its channel-changed handler was given, and can
// hold that handler, and with it the dispatcher's worker, until the test lets it go.
template <class Family>
class TRecordingVideo : public Family {
public:
  using Family::Family;
  // A held handler is let go first, so that Close does not meet a worker still parked in the wait.
  // Close is called here and not left to the base class, because the mutex and list the handler
  // uses are gone once this destructor is done.
  ~TRecordingVideo() override {
    Release();
    this->Close();
  }

  void OnTvChannelChanged(std::int32_t value) override {
    // The base handler runs before the value is recorded. A test that has seen a value through
    // ValuesUpTo can therefore expect GetChannel to give it already.
    Family::OnTvChannelChanged(value);
    std::unique_lock lock(mutex_);
    values_.push_back(value);
    changed_.notify_all();
    // The value is recorded before this wait, so a test can tell that the handler has been
    // reached. Waiting gives the mutex back, which lets ValuesUpTo and Release in meanwhile.
    changed_.wait(lock, [this] { return !holding_; });
  }

  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    changed_.notify_all();
  }
  // The values so far, once the last one is `last` (or the wait gave up).
  std::vector<std::int32_t> ValuesUpTo(std::int32_t last) {
    std::unique_lock lock(mutex_);
    // Looks at the last value alone. If the time runs out, the values so far are returned and the
    // caller's comparison shows what is lacking.
    changed_.wait_for(lock, BusWait, [&] { return !values_.empty() && values_.back() == last; });
    return values_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int32_t> values_;
  bool holding_ = false;
};

class HardwareBusTest : public WdrkVideoTest {
protected:
  // Built after the base fixture has started COM and reset the script, and destroyed before COM is
  // shut down.
  TBusWatch bus_;
};

TEST_F(HardwareBusTest, EachHardwareObjectHearsOnlyItsFamilyFromOtherProcesses) {
  TRecordingVideo<CSkorelVideo> satellite(Seams());
  TRecordingVideo<CUlvaneVideo> pci(Seams());
  ASSERT_TRUE(satellite.Open(nullptr, nullptr));
  ASSERT_TRUE(pci.Open(nullptr, nullptr));
  bus_.Post(MsgTvChannelChanged, 14, OwnId, 55);    // this process's own: changes nothing
  bus_.Post(MsgTvChannelChanged, 21, OtherId, 66);  // the other family's
  bus_.Post(MsgTvChannelChanged, 33, OtherId, 77);  // a family neither object is
  bus_.Post(MsgTvChannelChanged, 14, OtherId, 57);
  bus_.Post(MsgTvChannelChanged, 21, OtherId, 68);
  // 57 and 68 are posted last for their objects. Once they have arrived, the earlier messages have
  // been dealt with, so a 55 or 66 lacking here was ignored and is not merely late.
  EXPECT_THAT(satellite.ValuesUpTo(57), ElementsAre(57));
  EXPECT_THAT(pci.ValuesUpTo(68), ElementsAre(66, 68));
  EXPECT_EQ(satellite.GetChannel(), 57);
  EXPECT_EQ(pci.GetChannel(), 68);
}

TEST_F(HardwareBusTest, TwentyMessagesWaitForABusyHandlerAndTheTwentyFirstIsLost) {
  TRecordingVideo<CSkorelVideo> video(Seams());
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  video.Hold();
  bus_.Post(MsgTvChannelChanged, 14, OtherId, 1000);
  // Waits until the worker sits inside the handler with 1000. Were that message still queued, it
  // would take one of the twenty places and the count below would be off by one.
  ASSERT_THAT(video.ValuesUpTo(1000), ElementsAre(1000));
  std::vector<std::int32_t> expected = {1000};
  for (LONG value = 1; value <= 21; ++value) {
    bus_.Post(MsgTvChannelChanged, 14, OtherId, value);
    // Values 1 to 20 fill the queue; 21 finds it full and is left out of the expected list.
    if (value <= static_cast<LONG>(MessageDispatcher::QueueLimit)) expected.push_back(value);
  }
  // The bus hands one message to every program before the next: once this one is heard, the
  // twenty-one are with the dispatcher.
  const std::size_t mark = bus_.Count();
  // The satellite object does not react to code 33, so this marker adds nothing to the values it
  // records.
  bus_.Post(MsgTvChannelListChanged, 33, OtherId, 0);
  ASSERT_TRUE(bus_.WaitFor(mark, Is(MsgTvChannelListChanged, OtherId)));
  video.Release();
  // Once the queue has room again, a last message shows that nothing came after the twentieth.
  video.ValuesUpTo(static_cast<std::int32_t>(MessageDispatcher::QueueLimit));
  bus_.Post(MsgTvChannelChanged, 14, OtherId, 99);
  // The full sequence is 1000, then 1 to 20, then 99: twenty-two values, without 21.
  expected.push_back(99);
  // Each waiting message keeps its own value.
  EXPECT_THAT(video.ValuesUpTo(99), ElementsAreArray(expected));
}

TEST_F(HardwareBusTest, AnOwnerAnswersQueriesWithItsCurrentValueAndAClientDoesNot) {
  struct TCase {
    const char* what;
    bool asClient;
    std::function<void(CSkorelVideo&)> prepare;
    std::int32_t channel;
    std::int32_t input;
  };
  // The last two fields are the channel and the input that the answers must carry.
  const TCase cases[] = {
      {"an owner that switched", false,
       [](CSkorelVideo& video) {
         ASSERT_TRUE(video.SetChannel(12));
         ASSERT_TRUE(video.SetVideoSource(SVideo));
       },
       12, SVideo},
      // The driver is asked for what the owner has not learnt yet.
      {"an owner that has not switched", false, [](CSkorelVideo&) {}, 11, Tuner},
      // A client answers nothing; told that the owner is closing, it answers as the owner to
      // be, with what it knows.
      {"a client once the owner closes", true,
       [this](CSkorelVideo& video) {
         ASSERT_FALSE(video.IsOwner());
         // The order of the four posts matters: the client first learns 33 and SVideo, is then
         // asked while still a client, and only then hears that the owner closes.
         const std::size_t mark = bus_.Count();
         bus_.Post(MsgTvChannelChanged, 14, OtherId, 33);
         bus_.Post(MsgVideoSourceChanged, 14, OtherId, SVideo);
         bus_.Post(MsgTvChannelRequest, 14, OtherId, QueryChannelValue);
         bus_.Post(MsgHardwareOwnerClosing, 14, OtherId, 0);
         const auto deadline = std::chrono::steady_clock::now() + BusWait;
         while (!video.IsOwner() && std::chrono::steady_clock::now() < deadline)
           std::this_thread::sleep_for(1ms);
         ASSERT_TRUE(video.IsOwner());
         // It counts as the owner from here on but has not taken the card yet, hence owner without
         // a connection.
         EXPECT_FALSE(video.IsConnected());
         // The request was posted before the closing message that has now taken effect, so an
         // answer to it would be in the list by now.
         EXPECT_THAT(bus_.Since(mark, Is(MsgTvChannelChanged, OwnId)), IsEmpty());
       },
       33, SVideo},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(script_.mutex);
      script_.currentChannel = 11;
      // Output pin 1 is the decoder and input pin 0 the tuner, which is where the second case gets
      // its Tuner from. Both values are set again on each pass, as the first case switches away
      // from them.
      script_.routes = {{1, 0}};
    }
    // One failure is enough: the owner's attempt is refused and Open goes on as a client.
    if (c.asClient) Fail("Hardware.OpenOwner", 1);
    CSkorelVideo video(Seams());
    ASSERT_TRUE(video.Open(nullptr, nullptr));
    // An ASSERT that fails inside prepare leaves only the lambda; the checks below still run.
    c.prepare(video);
    // An owner that switches announces it with the same message as an answer. Settling first puts
    // those announcements below the mark, so that exactly one answer can be counted.
    const std::size_t mark = bus_.Settle();
    bus_.Post(MsgTvChannelRequest, 14, OtherId, QueryChannelValue);
    bus_.Post(MsgVideoSourceRequest, 14, OtherId, QueryVideoSourceValue);
    // The channel was asked for first, so once the input's answer is here the channel's must be
    // too, and the list can be read without another wait.
    const auto input = bus_.WaitFor(mark, Is(MsgVideoSourceChanged, OwnId));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->Value, c.input);
    const auto channels = bus_.Since(mark, Is(MsgTvChannelChanged, OwnId));
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels.front().Value, c.channel);
    EXPECT_EQ(channels.front().HardwareCode, 14);
    video.Close();
  }
}

TEST_F(HardwareBusTest, AClientsRequestWithNoOwnerFailsAtTheReplyTimeOutAndThenReadsZero) {
  // Without a count the failure lasts for the whole test, so the object can only become a client,
  // and no owner is there to answer it.
  Fail("Hardware.OpenOwner");
  constexpr int Divisor = 20;
  CSkorelVideo video(Seams(Divisor));
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  ASSERT_FALSE(video.IsOwner());
  // GetReplyTimeout gives the undivided time, 7000 ms for this family, so each unanswered call has
  // to last at least 7000 / 20 = 350 ms. Only this lower bound is checked, so a slow machine does
  // not fail the test.
  const auto timeout = video.GetReplyTimeout() / Divisor;
  const std::size_t mark = bus_.Count();
  const auto Timed = [](const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
  };
  EXPECT_GE(Timed([&] { EXPECT_FALSE(video.SetChannel(12)); }), timeout);
  // The failed switch to 12 has not been kept: the object asks again and reads 0 when no answer
  // comes.
  EXPECT_GE(Timed([&] { EXPECT_EQ(video.GetChannel(), 0); }), timeout);
  EXPECT_GE(Timed([&] { EXPECT_FALSE(video.SetVideoSource(SVideo)); }), timeout);
  EXPECT_GE(Timed([&] { EXPECT_EQ(video.GetVideoSource(), 0); }), timeout);
  std::vector<std::pair<std::int32_t, std::int32_t>> asked;
  for (const HardwareMessage& m : bus_.Since(mark, [](const HardwareMessage& m) {
         return m.ProcessId == OwnId;
       }))
    asked.emplace_back(m.Code, m.Value);
  // Four calls, four messages: a request is posted once and not repeated while it waits. A switch
  // carries the wanted value, a read carries the query value.
  EXPECT_THAT(asked, ElementsAre(std::pair{MsgTvChannelRequest, 12},
                                 std::pair{MsgTvChannelRequest, QueryChannelValue},
                                 std::pair{MsgVideoSourceRequest, SVideo},
                                 std::pair{MsgVideoSourceRequest, QueryVideoSourceValue}));
  // No driver call switched anything itself.
  EXPECT_THAT(CallsNamed("Channels.SwitchChannel"), IsEmpty());
  EXPECT_THAT(CallsNamed("Crossbar.Route"), IsEmpty());
}

TEST_F(HardwareBusTest, EachClientRequestTakesOnlyItsOwnAnswer) {
  Fail("Hardware.OpenOwner");
  CSkorelVideo video(Seams(10));
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  // An answer must not be posted before its request is out, so the test first waits to see the
  // request on the bus.
  const auto Asked = [this](std::size_t mark, std::int32_t code, std::int32_t value) {
    return bus_.WaitFor(mark, [=](const HardwareMessage& m) {
      return m.ProcessId == OwnId && m.Code == code && m.Value == value;
    });
  };
  // Neither an input's answer nor another channel ends a request for channel 12.
  std::size_t mark = bus_.Count();
  // The call blocks until its answer or time-out, so it needs a thread of its own. The video
  // object is declared before the futures: if an ASSERT leaves the test early, their destructors
  // wait for the calls while the object still exists.
  auto channel = std::async(std::launch::async, [&] { return video.SetChannel(12); });
  ASSERT_TRUE(Asked(mark, MsgTvChannelRequest, 12));
  // The first message has the right value under the wrong code, the second the right code with the
  // wrong value. The request therefore runs into its time-out, 700 ms with the divisor of 10.
  bus_.Post(MsgVideoSourceChanged, 14, OtherId, 12);
  bus_.Post(MsgTvChannelChanged, 14, OtherId, 7);
  EXPECT_FALSE(channel.get());

  // Two requests at once, answered the other way round: each gets its own.
  mark = bus_.Count();
  channel = std::async(std::launch::async, [&] { return video.SetChannel(12); });
  auto input = std::async(std::launch::async, [&] { return video.SetVideoSource(SVideo); });
  ASSERT_TRUE(Asked(mark, MsgTvChannelRequest, 12));
  ASSERT_TRUE(Asked(mark, MsgVideoSourceRequest, SVideo));
  bus_.Post(MsgVideoSourceChanged, 14, OtherId, SVideo);
  bus_.Post(MsgTvChannelChanged, 14, OtherId, 12);
  EXPECT_TRUE(input.get());
  EXPECT_TRUE(channel.get());
  // With no owner to ask, a new question would time out and read 0, so these values come from the
  // answers the client kept.
  EXPECT_EQ(video.GetChannel(), 12);
  EXPECT_EQ(video.GetVideoSource(), SVideo);
}

TEST_F(HardwareBusTest, AskedToLetGoTheOwnerDetachesAndAClientDisconnects) {
  for (const bool asClient : {false, true}) {
    SCOPED_TRACE(asClient ? "client" : "owner");
    if (asClient) Fail("Hardware.OpenOwner", 1);
    CSkorelVideo video(Seams());
    ASSERT_TRUE(video.Open(nullptr, nullptr));
    ASSERT_EQ(video.IsOwner(), !asClient);
    // A changed list of the driver's is read again first.
    {
      std::lock_guard lock(script_.mutex);
      script_.channels = {MakeRawChannelEntry({.id = 31, .name = u"arte"})};
    }
    const std::size_t mark = bus_.Settle();
    bus_.Post(MsgTvChannelListChanged, 14, OtherId, 0);
    bus_.Post(MsgHardwareDetachRequest, 14, OtherId, 0);
    const auto deadline = std::chrono::steady_clock::now() + BusWait;
    // The detach request was posted after the list message, so once the object has disconnected
    // the new list has been read as well.
    while (video.IsConnected() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(video.IsConnected());
    EXPECT_FALSE(video.IsOwner());
    TChannelList channels;
    ASSERT_TRUE(video.CopyChannelList(channels));
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels.front().Id, 31);
    // Lets everything this process has posted so far reach the list; without it, the client's
    // silence would prove nothing. The hardware code in the filter below keeps the markers out.
    bus_.Settle();
    std::vector<std::int32_t> told;
    for (const HardwareMessage& m : bus_.Since(mark, [](const HardwareMessage& m) {
           return m.ProcessId == OwnId && m.HardwareCode == 14;
         }))
      told.push_back(m.Code);
    const std::vector<std::int32_t> announced = {MsgHardwareOwnerClosing,
                                                 MsgHardwareOwnerDetached};
    EXPECT_EQ(told, asClient ? std::vector<std::int32_t>{} : announced);
    video.Close();
    std::lock_guard lock(script_.mutex);
    // The client of the second pass thus opens with an empty list and can get the one channel only
    // by reading the list again.
    script_.channels.clear();
  }
}

// The owner program on the bus, ended when the test is.
class TOwnerProgram {
public:
  // The last two arguments are the channel and input the program starts with: a client that asks
  // it gets 21 and Composite.
  TOwnerProgram(TBusWatch& bus, const char* hardwareCode, const char* mode)
      : process_(TProcess::Start(QV_FAKEWDRK_OWNER, {hardwareCode, mode, "21", "2"})) {
    // Searches from the first message, as the program may attach before this wait begins. Its
    // process id keeps the messages of an earlier owner program from matching.
    if (!process_.Started() ||
        !bus.WaitFor(0, Is(MsgHardwareOwnerAttached, static_cast<LONG>(process_.Pid()))))
      throw std::runtime_error("the owner program did not take the card");
  }
  ~TOwnerProgram() {
    End();
  }
  LONG Id() const { return static_cast<LONG>(process_.Pid()); }
  // Makes the program give up the card; it announces that it is closing and then that it has
  // detached. End is still needed for the exit code.
  void LetGo() { ::kill(process_.Pid(), SIGUSR1); }
  // Its exit code.
  std::uint32_t End() {
    // May be called twice, by the test and again by the destructor. A program that has ended is
    // sent no signal, since its id may belong to another process by then.
    if (!process_.Ended()) {
      ::kill(process_.Pid(), SIGTERM);
      process_.WaitFor(15000);
    }
    return process_.ExitCode();
  }

private:
  TProcess process_;
};

TEST_F(HardwareBusTest, AClientSwitchesThroughTheOwnerProgramAndTakesOverWhenItCloses) {
  // Must have the card before the video object opens, or that object would become the owner
  // itself.
  TOwnerProgram owner(bus_, "14", "answer");
  CSkorelVideo video(Seams());
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  EXPECT_FALSE(video.IsOwner());
  ASSERT_TRUE(video.IsConnected());

  EXPECT_EQ(video.GetChannel(), 21);
  EXPECT_TRUE(video.SetChannel(12));
  // The owner's answer is kept: asked again, the client calls neither the driver nor the bus.
  std::size_t mark = bus_.Settle();
  {
    std::lock_guard lock(script_.mutex);
    script_.calls.clear();
  }
  EXPECT_EQ(video.GetChannel(), 12);
  {
    std::lock_guard lock(script_.mutex);
    EXPECT_THAT(script_.calls, IsEmpty());
  }
  EXPECT_THAT(bus_.Since(mark, [](const HardwareMessage& m) { return m.ProcessId == OwnId; }),
              IsEmpty());

  EXPECT_EQ(video.GetVideoSource(), Composite);
  EXPECT_TRUE(video.SetVideoSource(SVideo));
  EXPECT_EQ(video.GetVideoSource(), SVideo);
  // The input was switched by the other process; this one's driver was not asked to route
  // anything.
  EXPECT_THAT(CallsNamed("Crossbar.Route"), IsEmpty());

  mark = bus_.Count();
  owner.LetGo();
  // This process's own attaching is the last step of the hand-over, so the two messages of the old
  // owner are in the list once it is heard.
  ASSERT_TRUE(bus_.WaitFor(mark, Is(MsgHardwareOwnerAttached, OwnId)));
  std::vector<std::pair<std::int32_t, LONG>> handOver;
  for (const HardwareMessage& m : bus_.Since(mark, [](const HardwareMessage& m) {
         return m.Code == MsgHardwareOwnerClosing || m.Code == MsgHardwareOwnerDetached ||
                m.Code == MsgHardwareOwnerAttached;
       }))
    handOver.emplace_back(m.Code, m.ProcessId);
  EXPECT_THAT(handOver, ElementsAre(std::pair{MsgHardwareOwnerClosing, owner.Id()},
                                    std::pair{MsgHardwareOwnerDetached, owner.Id()},
                                    std::pair{MsgHardwareOwnerAttached, OwnId}));
  EXPECT_TRUE(video.IsOwner());
  EXPECT_TRUE(video.IsConnected());
  // Now the owner, it switches on its own driver.
  EXPECT_TRUE(video.SetChannel(11));
  // The log was emptied after the switch to 12, so it holds just the switch made as owner.
  EXPECT_THAT(CallsNamed("Channels.SwitchChannel"),
              ElementsAre(TFakeCall{"Channels.SwitchChannel", {11, 0}}));
  EXPECT_EQ(owner.End(), 0u);
  video.Close();
}

TEST_F(HardwareBusTest, TravikStaysAClientOfAnOwnerThatAnswersAndGivesUpOnOneThatDoesNot) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answering owner" : "silent owner");
    sleeps_.clear();
    // Declared before the video object and so destroyed after it; the card is free again when the
    // next pass starts its owner.
    TOwnerProgram owner(bus_, "15", answers ? "answer" : "silent");
    // Travik waits 20000 ms for a reply, so the silent owner costs 500 ms for each question here.
    CTravikVideo video(Seams(40));
    EXPECT_EQ(video.Open(nullptr, nullptr), answers);
    EXPECT_FALSE(video.IsOwner());
    EXPECT_EQ(video.IsConnected(), answers);
    // The card stays the owner's: every try to take it is refused.
    EXPECT_EQ(sleeps_.size(), answers ? 0u : 5u);
    video.Close();
  }
}

}  // namespace
}  // namespace qv
