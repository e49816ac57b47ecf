#include "platform/speech/espeak_voice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/tests/pump_until.h"

namespace qv {
namespace {

// The real library, handing its sound back instead of playing it, so that neither an audio
// device nor a speech daemon is needed.
TEST(EspeakVoice, ListsVoicesAndReportsStartAndEndOfEachText) {
  std::unique_ptr<TVoice> voice = CreateEspeakVoice(TEspeakOutput::Retrieval);
  const std::vector<TVoiceToken> voices = voice->GetVoices();
  if (voices.empty()) GTEST_SKIP() << "espeak-ng lists no voices here (is espeak-ng-data installed?)";

  const auto german = std::find_if(voices.begin(), voices.end(), [](const TVoiceToken& t) { return t.Description == "German"; });
  ASSERT_NE(german, voices.end());
  EXPECT_EQ(german->Gender, "Male");
  EXPECT_TRUE(voice->SetVoice(static_cast<std::size_t>(german - voices.begin())));
  EXPECT_FALSE(voice->SetVoice(voices.size()));

  std::vector<std::string> events;
  voice->OnStartStream = [&] { events.push_back("start"); };
  voice->OnEndStream = [&] { events.push_back("end"); };
  voice->Speak("ARD ! . 20:15! .   Tagesschau .  ! 15 Minuten .   ");
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));

  // A skip ends the running text once; the library's own late end is not reported again.
  events.clear();
  voice->Speak("Ein langer Satz, der gerade gesprochen wird, während der Nutzer weiterblättert und alles anhält.");
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }, 30));
  voice->Skip();
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }, 30));
  PumpUntil([] { return false; }, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
}  // namespace qv
