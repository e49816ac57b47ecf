/*
 * Drives the speech output with a fake voice and a clock that moves when a test adds to tick_, so
 * the delays are exact and nobody has to wait. A test makes the voice ready with SetSpeaker, asks
 * for a text, moves tick_ past the delay and calls TimerTick by hand. It then reads from the fake
 * voice what was spoken or skipped. Dates are the exception: they are spoken without a tick.
 */
#include "shell/speech/speech.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMouseEvent>

#include "foundation/listings/channel.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/speech/fake_voice.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

// Stands in for the program's text table. An id outside these five gives "?", which would show up
// in the compared sentence.
std::string SpokenText(std::int32_t Id) {
  switch (Id) {
    case TextSpokenMinutes: return "Minuten";
    case TextSpokenSubtitles: return "mit Untertiteln";
    case TextSpokenYesterday: return "Gestern";
    case TextSpokenToday: return "Heute";
    case TextSpokenTomorrow: return "Morgen";
    default: return "?";
  }
}

// Fixture with one speech output, one known channel (id 11, "ARD") and the fake voice. The voice
// factory reads installed_ when it runs, so a test can change the list before its first
// SetSpeaker. installed_ and voice_ stand before speech_ because its factory uses both.
class SpeechTest : public ::testing::Test {
protected:
  SpeechTest() {
    TestApplication();
    speech_.OnGetText = SpokenText;
    channel_.ID = 11;
    channel_.NameShort = "ARD";
    speech_.OnFindChannel = [this](std::int32_t ChannelId, std::int32_t) {
      return ChannelId == channel_.ID ? &channel_ : nullptr;
    };
  }

  // The voice the speech output made last; three voices installed unless a test says otherwise.
  TFakeVoice& Voice() { return *voice_; }
  void MakeReady() {
    speech_.SetSpeaker(0);
    ASSERT_TRUE(speech_.IsReady());
  }

  std::vector<TVoiceToken> installed_ = {{"Anna", "Female"}, {"Bernd", "Male"}, {"Clara", "Female"}};
  TFakeVoice* voice_ = nullptr;
  TSpeech speech_{[this] {
    auto voice = std::make_unique<TFakeVoice>();
    voice->Voices = installed_;
    // Ownership goes to the speech output with the return. This raw pointer is just for looking
    // in, and it is valid as long as that voice lives.
    voice_ = voice.get();
    return voice;
  }};
  TChannel channel_;
  std::uint32_t tick_ = 10000;
  // The first function is the wall clock, the second the tick count. The second reads tick_ at
  // each call, so adding to tick_ moves the time for the speech output at once.
  ScopedClockOverride clock_{{[] { return std::int64_t{0}; }, [this] { return std::int64_t{tick_}; }}};
};

TEST_F(SpeechTest, SetSpeakerCutsTheIndexToTheLastVoiceAndIgnoresANegativeOne) {
  const struct {
    int index;
    std::size_t selected;
    std::string name;
  } cases[] = {{5, 2, "Clara   Female"}, {1, 1, "Bernd   Male"}, {0, 0, "Anna   Female"}};
  // With three voices the last index is 2, so 5 is cut to 2 and selects Clara. The spoken name is
  // the voice's name and gender with three blanks between them.
  for (const auto& c : cases) {
    speech_.SetSpeaker(c.index);
    EXPECT_EQ(Voice().Selected, c.selected) << c.index;
    EXPECT_EQ(speech_.SpeakerName(), c.name) << c.index;
  }
  speech_.SetSpeaker(-1);
  EXPECT_EQ(Voice().Selected, 0u) << "a negative index changes nothing";
  EXPECT_EQ(speech_.Speakers().size(), 3u);
}

TEST_F(SpeechTest, WithoutInstalledVoicesNothingIsSpoken) {
  installed_.clear();
  speech_.SetSpeaker(0);
  EXPECT_TRUE(speech_.VoiceCreated());
  EXPECT_FALSE(speech_.IsReady());
  EXPECT_EQ(speech_.SpeakerName(), "no speaker");
  // Level 4 is high enough even for button captions, so the silence below comes from the missing
  // voices and not from the level.
  speech_.Level = 4;
  speech_.Say("Hallo");
  speech_.SpeakNow("Hallo");
  speech_.Stop();
  EXPECT_FALSE(speech_.TimerActive());
  EXPECT_TRUE(Voice().Spoken.empty());
  EXPECT_EQ(Voice().Skips, 0);

  // The fixture's voice_ is not reset by this call, so everything read through Voice() has to come
  // before it.
  speech_.FreeVoice();
  EXPECT_FALSE(speech_.VoiceCreated());
}

// Each new text replaces the waiting one and starts the delay again. The texts come at 10000,
// 10100 and 10200. Were the delay counted from the first one, speech would come about 300 ms after
// the last and fail the lower bound.
TEST_F(SpeechTest, QuickSaysSpeakOnlyTheLastTextAboutHalfASecondAfterIt) {
  MakeReady();
  speech_.Say("ARD");
  tick_ += 100;
  speech_.Say("ZDF");
  tick_ += 100;
  speech_.Say("RTL");
  const std::uint32_t lastSay = tick_;
  std::uint32_t spokenAt = 0;
  // Steps of 60 ms give 480 and then 540 ms after the last text, so 540 is the one step that fits
  // both bounds below. The limit of 20 steps makes a voice that stays silent fail the test instead
  // of hanging it.
  for (int i = 0; i < 20 && Voice().Spoken.empty(); ++i) {
    tick_ += 60;
    speech_.TimerTick();
    if (!Voice().Spoken.empty()) spokenAt = tick_;
  }
  EXPECT_EQ(Voice().Spoken, std::vector<std::string>{"RTL"});
  EXPECT_GT(spokenAt - lastSay, 500u);
  EXPECT_LE(spokenAt - lastSay, 560u);
  EXPECT_FALSE(speech_.TimerActive());
}

// Level 2 speaks channel, start time, title and length; level 3 adds the subtitle note and the
// short description. The runs of dots in the title are gone from the spoken text.
TEST_F(SpeechTest, SpeaksABroadcastByLevel) {
  MakeReady();
  TTVDat dat;
  dat.ChannelId = 11;
  // 20.25 / 24 of a day is 20:15, and the stop below lies 90 / 1440 of a day later, which is
  // spoken as 90 minutes.
  dat.Start = EncodeDate(2026, 12, 16) + 20.25 / 24;
  dat.Title = "Tatort... Der Fall...";
  dat.ShortDescription = "Krimi";
  dat.Byte9 = 32;
  const TDateTime stop = dat.Start + 90.0 / 1440;
  const struct {
    int level;
    TDateTime stop;
    std::int32_t channel;
    std::string spoken;
  } cases[] = {
      {2, stop, 11, "ARD ! . 20:15! .   Tatort Der Fall .  ! 90 Minuten .   "},
      {2, 0, 11, "ARD ! . 20:15! .   Tatort Der Fall .  ! "},
      {3, stop, 11, "ARD ! . 20:15! .   Tatort Der Fall .  ! 90 Minuten .   mit Untertiteln. Krimi. "},
      {3, 0, 99, " ! . 20:15! .   Tatort Der Fall .  ! mit Untertiteln. Krimi. "},
  };
  for (const auto& c : cases) {
    speech_.Level = c.level;
    dat.Stop = c.stop;
    dat.ChannelId = c.channel;
    speech_.SpeakCast(&dat);
    // 600 ms is more than the delay of about half a second, so a single tick is enough to speak
    // the text.
    tick_ += 600;
    speech_.TimerTick();
    ASSERT_FALSE(Voice().Spoken.empty());
    EXPECT_EQ(Voice().Spoken.back(), c.spoken) << c.level << " " << c.stop;
  }

  // The broadcast still has channel 99 and stop 0 from the last case, which is why neither a name
  // nor a length is expected here.
  dat.Byte9 = 0;
  speech_.Level = 3;
  speech_.SpeakCast(&dat);
  tick_ += 600;
  speech_.TimerTick();
  EXPECT_EQ(Voice().Spoken.back(), " ! . 20:15! .   Tatort Der Fall .  ! Krimi. ") << "no note without bit 32";

  // Neither level 1 nor a null broadcast may start the timer. The unchanged count shows that
  // nothing was spoken directly either.
  const std::size_t count = Voice().Spoken.size();
  speech_.Level = 1;
  speech_.SpeakCast(&dat);
  speech_.Level = 2;
  speech_.SpeakCast(nullptr);
  EXPECT_FALSE(speech_.TimerActive());
  EXPECT_EQ(Voice().Spoken.size(), count);
}

TEST_F(SpeechTest, SpeaksADateAtOnceRelativeToToday) {
  ASSERT_TRUE(SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  const TDateTime today = EncodeDate(2026, 12, 16);
  // Noon keeps the one-hour winter offset from moving the date to another day. The tick count
  // stays at 0 here, since no delay has to pass.
  ScopedClockOverride wall{{[today] { return DateTimeToUnixMilliseconds(today + 0.5); }, [] { return std::int64_t{0}; }}};
  MakeReady();
  // The time of day must not matter: yesterday plus 0.9 is 21:36 and tomorrow plus 0.1 is 02:24,
  // and both still get their word. From two days away the weekday and the date are spoken.
  const std::pair<TDateTime, std::string> cases[] = {
      {today - 1 + 0.9, "Gestern."},
      {today, "Heute."},
      {today + 1 + 0.1, "Morgen."},
      {today + 2, "Freitag 18.12.2026"},
  };
  for (const auto& [date, spoken] : cases) {
    speech_.SpeakDate(date);
    EXPECT_EQ(Voice().Spoken.back(), spoken);
  }
  EXPECT_EQ(Voice().Spoken.size(), 4u) << "spoken at once, at level 0";
}

// The speaking state follows the voice's own start and end events. Stop reaches the voice as one
// skip, and the test plays the end event itself.
TEST_F(SpeechTest, FollowsTheVoiceEventsAndStopsIt) {
  MakeReady();
  EXPECT_FALSE(speech_.IsSpeaking());
  Voice().Start();
  EXPECT_TRUE(speech_.IsSpeaking());
  speech_.Stop();
  EXPECT_EQ(Voice().Skips, 1);
  Voice().End();
  EXPECT_FALSE(speech_.IsSpeaking());
}

// The button sits three levels below the hooked window, so hooking has to go down through plain
// widgets and frames. The "&" that marks the shortcut letter is not spoken.
TEST_F(SpeechTest, HookedButtonsInNestedPanelsSpeakTheirCaptionFromLevelFour) {
  MakeReady();
  QWidget window;
  QFrame panel(&window);
  QWidget inner(&panel);
  TSpeedButton97 button(&inner);
  button.SetCaption("&Suchen");
  button.resize(80, 20);
  int clicks = 0;
  QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  speech_.HookButtons(window);

  // Qt emits clicked when press and release both fall inside the button, so both are sent. The
  // clock then passes the delay, so a caption that was accepted has been spoken by the time this
  // returns.
  const auto press = [&] {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    tick_ += 600;
    speech_.TimerTick();
  };
  speech_.Level = 3;
  press();
  EXPECT_TRUE(Voice().Spoken.empty());
  speech_.Level = 4;
  press();
  EXPECT_EQ(Voice().Spoken, std::vector<std::string>{"Suchen"});
  EXPECT_EQ(clicks, 2) << "the button still does its own work";

  // A menu action takes the same way as a button: level 4 still holds, the "&" is dropped and the
  // text waits for the tick.
  QAction item("&Beenden");
  speech_.SpeakCaption(&item);
  tick_ += 600;
  speech_.TimerTick();
  EXPECT_EQ(Voice().Spoken.back(), "Beenden");
}

// The speech output is destroyed at the end of the inner block while the button it hooked lives
// on. The press afterwards must not reach the destroyed object; the test passes by getting through
// it.
TEST(SpeechLifetime, AHookedButtonOutlivesTheSpeechOutput) {
  TestApplication();
  QWidget window;
  TSpeedButton97 button(&window);
  {
    TSpeech speech([] { return std::make_unique<TFakeVoice>(); });
    speech.HookButtons(window);
  }
  QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&button, &event);
}

}  // namespace
}  // namespace qv
