/*
 * Runs the video objects against the scripted fake driver: opening as owner or client, switching,
 * reading the channel list, closing, and what happens when single driver calls fail. A test
 * changes the script under its mutex, calls the object, and compares the logged driver calls and
 * posted message codes with what it expects. One parameterised test takes each family through the
 * same full session. The last three tests use the fake driver directly, to check the bus and
 * teletext behaviour that other tests can build on.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>

#include "peers/fakewdrk/fake_wdrk.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/core/process.h"
#include "tvcard/hardware/tests/wdrk_fixture.h"
#include "tvcard/hardware/video_families.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::Optional;

// What differs between the families. The code goes into the driver's open call and into each
// posted message; the two time-outs are the undivided ones.
struct TFamilyCase {
  THardwareType type;
  std::int32_t code;
  bool keepsTree;
  std::chrono::milliseconds gateTimeout;
  std::chrono::milliseconds replyTimeout;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in its
// messages.
void PrintTo(const TFamilyCase& c, std::ostream* out) { *out << "hardware type " << c.type; }

class WdrkFamilyTest : public WdrkVideoTest, public ::testing::WithParamInterface<TFamilyCase> {};

TEST_P(WdrkFamilyTest, OpensAsOwnerAndSwitchesChannelAndInput) {
  const TFamilyCase& c = GetParam();
  // The tree is kept only below a root that exists, so the root is planted first. It is planted
  // for each family, so that an untouched root can be told from a missing one.
  PlantFolder(SatelliteChannelTreeKey, std::nullopt);
  auto video = MakeWdrkVideo(c.type, Seams());
  ASSERT_TRUE(video);
  EXPECT_EQ(video->GetGateTimeout(), c.gateTimeout);
  EXPECT_EQ(video->GetReplyTimeout(), c.replyTimeout);
  // The two integers serve only as distinct addresses, which must reach the driver's Bind
  // unchanged.
  int window = 0;
  int module = 0;
  ASSERT_TRUE(video->Open(&window, &module));
  EXPECT_TRUE(video->IsOwner());
  EXPECT_TRUE(video->IsConnected());
  // The family code is combined with fixed bits: 21 is 0x15 and gives 0xE315, 14 is 0x0E and gives
  // 0xE30E.
  EXPECT_THAT(CallsNamed("Hardware.OpenOwner"),
              ElementsAre(TFakeCall{"Hardware.OpenOwner", {c.code | 0xE300}}));
  EXPECT_THAT(CallsNamed("Hardware.Bind"),
              ElementsAre(TFakeCall{"Hardware.Bind",
                                    {reinterpret_cast<std::intptr_t>(&window),
                                     reinterpret_cast<std::intptr_t>(&module), 0x400, 2}}));
  EXPECT_THAT(CallsNamed("Video.TakeVideo"),
              ElementsAre(TFakeCall{"Video.TakeVideo", {0x34000, 0}}));
  // Opening as owner posts this one message; a client does not post it.
  EXPECT_THAT(PostedCodes(), ElementsAre(0x20B));

  TChannelList channels;
  ASSERT_TRUE(video->CopyChannelList(channels));
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels.front().Name, "Das Erste");
  EXPECT_EQ(channels.front().Cni, 0x1DC1);
  EXPECT_TRUE(channels.front().HasVideo);
  EXPECT_FALSE(channels.front().HasAudio);
  EXPECT_TRUE(channels.front().HasTeleText);
  EXPECT_EQ(channels.back().Id, 12);
  std::vector<std::int32_t> inputs;
  ASSERT_TRUE(video->CopyVideoSourceList(inputs));
  // Every input whose route to the decoder the driver does not answer with an error, in pin
  // order: both S-Video inputs, though the first cannot be switched to.
  EXPECT_THAT(inputs, ElementsAre(Tuner, Composite, SVideo, SVideo));

  ASSERT_TRUE(video->SetChannel(12));
  EXPECT_THAT(CallsNamed("Channels.SwitchChannel"),
              ElementsAre(TFakeCall{"Channels.SwitchChannel", {12, 0}}));
  EXPECT_EQ(video->GetChannel(), 12);
  // The channel just set is remembered, so reading it back does not ask the driver.
  EXPECT_TRUE(CallsNamed("Channels.GetCurrentChannel").empty());

  // Nothing has set an input yet, so this comes from the fixture's route of input pin 0, the
  // tuner, to the decoder.
  EXPECT_EQ(video->GetVideoSource(), Tuner);
  ASSERT_TRUE(video->SetVideoSource(SVideo));
  // The S-Video inputs are pins 2 and 3. The fixture refuses pin 2, so the object goes on to pin 3
  // with the same output pin 1, the decoder.
  EXPECT_THAT(CallsNamed("Crossbar.Route"), ElementsAre(TFakeCall{"Crossbar.Route", {1, 2}},
                                                        TFakeCall{"Crossbar.Route", {1, 3}}));
  EXPECT_EQ(video->GetVideoSource(), SVideo);
  {
    std::lock_guard lock(script_.mutex);
    EXPECT_EQ(script_.routes[1], 3);
  }
  // Each successful switch adds one message. The refused route in between has left no trace.
  EXPECT_THAT(PostedCodes(), ElementsAre(0x20B, 0x1000, 0x1001));

  // Only the satellite family keeps the tree; the others never touch the registry.
  if (c.keepsTree) {
    EXPECT_THAT(FoldersOf(SatelliteChannelTreeKey), ElementsAre("All Channels"));
  } else {
    EXPECT_THAT(FoldersOf(SatelliteChannelTreeKey), ElementsAre());
  }

  // The driver's list changes: the records follow, and the tree is kept again.
  {
    std::lock_guard lock(script_.mutex);
    script_.channels = {MakeRawChannelEntry({.id = 31, .name = u"arte"})};
  }
  // In the tree that is kept, \"All Channels\" already has 0. Sorted by value the folders are 0
  // and 4, so the new one is renumbered from 4 to 1; in the other families it stays at 4.
  PlantFolder(std::string(SatelliteChannelTreeKey) + "\\Favoriten", 4);
  // Called directly and not through the bus, so the result can be checked at once without waiting
  // for another thread.
  video->OnTvChannelListChanged();
  ASSERT_TRUE(video->CopyChannelList(channels));
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels.front().Name, "arte");
  const auto favourites = OrderOf(std::string(SatelliteChannelTreeKey) + "\\Favoriten");
  if (c.keepsTree) {
    EXPECT_THAT(favourites, Optional(1));
  } else {
    EXPECT_THAT(favourites, Optional(4));
  }

  video->Close();
  EXPECT_FALSE(video->IsConnected());
  // Closing as owner adds two messages, in this order, to those of the session.
  EXPECT_THAT(PostedCodes(), ElementsAre(0x20B, 0x1000, 0x1001, 0x20A, 0x209));
  EXPECT_THAT(CallsNamed("Video.ReleaseVideo"),
              ElementsAre(TFakeCall{"Video.ReleaseVideo", {0x64000, 0, 0}}));
  EXPECT_THAT(CallsNamed("Hardware.Close"), ElementsAre(TFakeCall{"Hardware.Close", {0, 2, 1}}));
  {
    std::lock_guard lock(script_.mutex);
    // Programs on the bus pick out messages by family and sender, so both fields must be right in
    // each message and not just in the first.
    for (const HardwareMessage& message : script_.posted) {
      EXPECT_EQ(message.HardwareCode, c.code);
      EXPECT_EQ(message.ProcessId, ::getpid());
    }
  }
}

// Only the case with code 14 keeps the tree, and only Travik has a reply time-out that differs
// from its gate time-out.
INSTANTIATE_TEST_SUITE_P(Families, WdrkFamilyTest,
                         ::testing::Values(TFamilyCase{htVexaPci, 21, false, 12000ms, 12000ms},
                                           TFamilyCase{htVexaSat, 14, true, 7000ms, 7000ms},
                                           TFamilyCase{htVexaTravik, 15, false, 15000ms, 20000ms},
                                           TFamilyCase{htVexaDeluxeUsb, 31, false, 12000ms,
                                                       12000ms}));

TEST_F(WdrkVideoTest, KnowsNoFamilyForOtherHardwareTypes) {
  // An unknown type gives an empty result and no default family, so a caller has to test it before
  // use.
  EXPECT_FALSE(MakeWdrkVideo(2));
  EXPECT_FALSE(MakeWdrkVideo(6));
}

TEST_F(WdrkVideoTest, OpenFailsWithoutTheDriver) {
  TWdrkSeams missingLibrary = Seams();
  missingLibrary.guidLibrary = "/nonexistent/WDRKGetGuid.so";
  EXPECT_FALSE(CSkorelVideo(missingLibrary).Open(nullptr, nullptr));
  {
    std::lock_guard lock(script_.mutex);
    // One missing interface is enough to make Open fail, even though the driver itself can be
    // created.
    script_.missingInterfaces = {IDriverEpg::iid};
  }
  CSkorelVideo video(Seams());
  EXPECT_FALSE(video.Open(nullptr, nullptr));
  // Close may follow a failed Open. The empty log below shows that neither of them called the
  // driver.
  video.Close();
  std::lock_guard lock(script_.mutex);
  EXPECT_TRUE(script_.calls.empty());
}

TEST_F(WdrkVideoTest, SwitchingFailuresOfTheDriverGiveFalse) {
  CUlvaneVideo video(Seams());
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  Fail("Channels.SwitchChannel");
  EXPECT_FALSE(video.SetChannel(12));
  // The failed switch left no channel to remember, so GetChannel asks the driver; when that fails
  // too, the result is 0.
  Fail("Channels.GetCurrentChannel");
  EXPECT_EQ(video.GetChannel(), 0);
  // An input the card lacks, and one whose every route is refused.
  EXPECT_FALSE(video.SetVideoSource(9));
  {
    std::lock_guard lock(script_.mutex);
    // Pins 2 and 3 are both S-Video inputs, so refusing the two leaves no route to try.
    script_.refusedRoutes = {{1, 2}, {1, 3}};
  }
  EXPECT_FALSE(video.SetVideoSource(SVideo));
  // Only the opening was announced: a switch that fails posts nothing.
  EXPECT_THAT(PostedCodes(), ElementsAre(0x20B));
}

TEST_F(WdrkVideoTest, AnEmptyOrFailingChannelArrayLeavesTheListEmptyAndTheTreeAlone) {
  PlantFolder(SatelliteChannelTreeKey, std::nullopt);
  for (const bool failing : {false, true}) {
    {
      std::lock_guard lock(script_.mutex);
      script_.channels.clear();
      // In the failing pass the driver does have a channel, so the empty list must come from the
      // failed call.
      if (failing) script_.channels = {MakeRawChannelEntry({.id = 1})};
    }
    if (failing) Fail("Channels.GetChannels");
    CSkorelVideo video(Seams());
    ASSERT_TRUE(video.Open(nullptr, nullptr));
    TChannelList channels;
    ASSERT_TRUE(video.CopyChannelList(channels));
    EXPECT_TRUE(channels.empty());
    // Without channels even an existing empty root gets no default folder.
    EXPECT_THAT(FoldersOf(SatelliteChannelTreeKey), ElementsAre());
    video.Close();
  }
}

TEST_F(WdrkVideoTest, BecomesAClientWhenAnotherProgramOwnsTheCard) {
  Fail("Hardware.OpenOwner");
  CUlvaneVideo video(Seams());
  ASSERT_TRUE(video.Open(nullptr, nullptr));
  EXPECT_FALSE(video.IsOwner());
  EXPECT_TRUE(video.IsConnected());
  // The client's call uses other fixed bits with the same family code: 21 gives 0x2215.
  EXPECT_THAT(CallsNamed("Hardware.OpenClient"),
              ElementsAre(TFakeCall{"Hardware.OpenClient", {21 | 0x2200}}));
  // The failed owner's attempt was closed before the client's.
  EXPECT_EQ(CallsNamed("Hardware.Close").size(), 1u);
  EXPECT_THAT(PostedCodes(), Not(Contains(0x20B)));
  video.Close();
  EXPECT_FALSE(video.IsConnected());
  // The second close is the client's own. A client has not taken the video, so there is nothing to
  // release.
  EXPECT_EQ(CallsNamed("Hardware.Close").size(), 2u);
  EXPECT_TRUE(CallsNamed("Video.ReleaseVideo").empty());
}

TEST_F(WdrkVideoTest, OpenFailsWhenNeitherOwnerNorClientConnects) {
  // Bind fails for the owner's attempt and for the client's, and each attempt is closed again,
  // which makes the two closes below.
  Fail("Hardware.Bind");
  CUlvaneVideo video(Seams());
  EXPECT_FALSE(video.Open(nullptr, nullptr));
  EXPECT_FALSE(video.IsConnected());
  EXPECT_EQ(CallsNamed("Hardware.Close").size(), 2u);
  // Without a connection both calls still return, with false and 0.
  EXPECT_FALSE(video.SetChannel(11));
  EXPECT_EQ(video.GetChannel(), 0);
}

TEST_F(WdrkVideoTest, TravikTakesTheCardOverWhenNoOwnerAnswers) {
  struct TTry {
    int ownerFailures;
    bool opens;
    std::size_t sleeps;
  };
  // The first owner's attempt is the base start's; then up to five more, a second apart.
  for (const TTry t : {TTry{3, true, 2}, TTry{6, false, 5}}) {
    SCOPED_TRACE(t.ownerFailures);
    sleeps_.clear();
    {
      std::lock_guard lock(script_.mutex);
      script_.calls.clear();
    }
    Fail("Hardware.OpenOwner", t.ownerFailures);
    // No owner answers the client's question for the input.
    CTravikVideo video(Seams(40));
    EXPECT_EQ(video.Open(nullptr, nullptr), t.opens);
    EXPECT_EQ(video.IsOwner(), t.opens);
    // The pauses are not divided: the full second is passed on, but the fixture's function only
    // records it, so no time is spent.
    EXPECT_EQ(sleeps_, std::vector<std::chrono::milliseconds>(t.sleeps, 1000ms));
    EXPECT_EQ(CallsNamed("Hardware.OpenOwner").size(), t.opens ? 4u : 6u);
    video.Close();
    std::lock_guard lock(script_.mutex);
    script_.failures.clear();
  }
}

TEST_F(WdrkVideoTest, FakeBusCallsEveryCallbackOnTheDriversThread) {
  // The callback is a lambda without captures, as a plain function pointer is needed, so what it
  // shares with the test has to be static. The list outlives a run and is therefore cleared at the
  // start.
  static std::mutex mutex;
  static std::condition_variable arrived;
  static std::vector<HardwareMessage> received;
  static std::thread::id deliveredOn;
  received.clear();
  TComPtr<IBaseFilter> filter;
  ASSERT_EQ(CoCreateInstance(CLSID_FakeWdrkDriver, nullptr, CLSCTX_INPROC_SERVER, IBaseFilter::iid,
                             filter.PutVoid()),
            S_OK);
  const auto hardware = filter.As<IDriverHardware>();
  ASSERT_TRUE(hardware);
  const THardwareMessageCallback callback = [](HardwareMessage message) -> std::int32_t {
    std::lock_guard lock(mutex);
    received.push_back(message);
    deliveredOn = std::this_thread::get_id();
    arrived.notify_all();
    return 0;
  };
  ASSERT_EQ(hardware->SetMessageCallback(callback), S_OK);
  hardware->PostMessage(0x1000, 14, 0, 4711, 12);
  hardware->PostMessage(0x1005, 14, 0, 4711, 0);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, 10s, [] { return received.size() == 2; }));
    // Handlers run on a thread that is not the caller's, so whatever they share with a test needs
    // a lock.
    EXPECT_TRUE(deliveredOn != std::this_thread::get_id());
    EXPECT_EQ(received[0].Value, 12);
    EXPECT_EQ(received[1].Code, 0x1005);
  }
  // Taken back before the test ends, so that later messages do not reach this callback.
  EXPECT_EQ(hardware->SetMessageCallback(nullptr), S_OK);
}

TEST_F(WdrkVideoTest, FakeDriverHandsOutItsTeletextPages) {
  {
    std::lock_guard lock(script_.mutex);
    script_.teleText[{11, 0x100, 0}] = {{0x100, 1, 3, 1 | 0 << 16, 0x40, 0, 0, 0, 0},
                                        {'T', 'e', 'x', 't'}};
  }
  TComPtr<IDriverTeleText> teleText;
  ASSERT_EQ(CoCreateInstance(CLSID_FakeWdrkDriver, nullptr, CLSCTX_INPROC_SERVER,
                             IDriverTeleText::iid, teleText.PutVoid()),
            S_OK);
  // The buffer starts as zeros, so the blanks found below were written by ReadPage.
  std::vector<std::uint8_t> rows(TeleTextPageBytes);
  TeleTextRequest request{.Channel = 11, .Page = 0x100, .SubPage = 0, .Rows = rows.data()};
  ASSERT_EQ(teleText->ReadPage(&request), S_OK);
  // Sub-page 0 was asked for and the field comes back as 1, the second scripted number; Filled
  // begins with the third.
  EXPECT_EQ(request.SubPage, 1);
  EXPECT_EQ(request.Filled[0], 3);
  EXPECT_EQ(request.Filled[2], 0x40);
  // Only four characters were scripted; the rest of the page is filled with blanks to its last
  // byte.
  EXPECT_EQ(std::string(rows.begin(), rows.begin() + 6), "Text  ");
  EXPECT_EQ(rows.back(), ' ');
  TeleTextRequest missing{.Channel = 11, .Page = 0x101, .Rows = rows.data()};
  EXPECT_TRUE(FAILED(teleText->ReadPage(&missing)));
}

TEST_F(WdrkVideoTest, FakeBusCarriesMessagesBetweenProcessesOfTheUser) {
  static std::mutex mutex;
  static std::condition_variable arrived;
  static std::optional<HardwareMessage> fromProbe;
  fromProbe.reset();
  TComPtr<IDriverHardware> hardware;
  ASSERT_EQ(CoCreateInstance(CLSID_FakeWdrkDriver, nullptr, CLSCTX_INPROC_SERVER,
                             IDriverHardware::iid, hardware.PutVoid()),
            S_OK);
  const THardwareMessageCallback callback = [](HardwareMessage message) -> std::int32_t {
    // The bus also brings back what this process posts. Without this check the test's own reply
    // could overwrite the probe's message.
    if (message.ProcessId == ::getpid()) return 0;
    std::lock_guard lock(mutex);
    fromProbe = message;
    arrived.notify_all();
    return 0;
  };
  // Set before the probe starts, so that its message cannot be missed.
  ASSERT_EQ(hardware->SetMessageCallback(callback), S_OK);
  TProcess probe = TProcess::Start(QV_FAKEWDRK_PROBE, {"14"});
  ASSERT_TRUE(probe.Started());
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, 10s, [] { return fromProbe.has_value(); }));
    EXPECT_EQ(fromProbe->Code, 0x1005);
    EXPECT_EQ(fromProbe->HardwareCode, 14);
    EXPECT_EQ(fromProbe->ProcessId, static_cast<std::int32_t>(probe.Pid()));
    EXPECT_EQ(fromProbe->Value, 77);
  }
  // Posted only after the probe's own message has shown that it is on the bus.
  hardware->PostMessage(0x1000, 14, 0, ::getpid(), 88);
  ASSERT_TRUE(probe.WaitFor(15000));
  EXPECT_EQ(probe.ExitCode(), 0u);
  EXPECT_EQ(hardware->SetMessageCallback(nullptr), S_OK);
}

}  // namespace
}  // namespace qv
