/*
 * Checks the wording of reminders: RelationText for how far off a broadcast is, and SpeechText for
 * the sentence to be spoken. Due builds broadcasts relative to the fixed Now, so no result depends
 * on the clock. Number stands in for the language's text lookup and returns the text number
 * itself, so the RelationText tests compare numbers, not translated wording.
 */
#include <gtest/gtest.h>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/time/format_date_time.h"
#include "recording/marks/rem.h"
#include "recording/remindbar/relation_text.h"
#include "recording/planner/tests/test_channels.h"

namespace qv {
namespace {

// A TDateTime counts in days, so a minute is 1/1440.
constexpr TDateTime Minute = 1.0 / 1440;
// The fraction .5 is noon, which keeps the largest offset of the first test, six hours, on the
// same day.
constexpr TDateTime Now = 46000.5;

// Each broadcast lasts 45 minutes, so one that began 10 minutes ago is still running at Now, while
// one that began two days ago has ended.
std::unique_ptr<TRem> Due(TDateTime StartFromNow, std::int32_t Channel = 1, const std::string& Title = "Film") {
  auto rem = std::make_unique<TRem>();
  rem->Cast->ChannelId = Channel;
  rem->Cast->Kanum = Channel + 1000;
  rem->Cast->Start = Now + StartFromNow;
  rem->Cast->Stop = rem->Cast->Start + 45 * Minute;
  rem->Cast->Title = Title;
  return rem;
}

std::string Number(int N) { return std::to_string(N); }

TEST(RelationText, TellsHowTheFirstBroadcastStandsAloneAndAmongSeveral) {
  struct TCase {
    TDateTime startFromNow;
    std::string alone, amongSeveral;
  };
  // Alone, the offsets of 4, 15 and 25 minutes each have their own text; among several they share
  // 114200023. At six hours both columns agree on 114200019.
  const TCase cases[] = {
      {4 * Minute, "114200014", "114200023"},  {30.0 / 86400 * -1, "114200012", "114200021"},
      {-10 * Minute, "114200011", "114200020"}, {Minute, "114200013", "114200022"},
      {15 * Minute, "114200015", "114200023"}, {25 * Minute, "114200016", "114200023"},
      {90 * Minute, "114200017", "114200024"}, {3 * 60 * Minute, "114200018", "114200024"},
      {6 * 60 * Minute, "114200019", "114200019"},
  };
  for (const TCase& c : cases) {
    const auto first = Due(c.startFromNow), later = Due(c.startFromNow + 30 * Minute, 2);
    EXPECT_EQ(RelationText({first.get()}, Now, Number), c.alone) << c.startFromNow * 1440;
    // The later broadcast comes first in the list, yet the text must follow the one that starts
    // first, so the list's order may not matter.
    EXPECT_EQ(RelationText({later.get(), first.get()}, Now, Number), c.amongSeveral) << c.startFromNow * 1440;
  }
}

TEST(RelationText, AnEndedBroadcastAloneNamesItsDate) {
  const auto ended = Due(-2.0);
  EXPECT_EQ(RelationText({ended.get()}, Now, Number), "114200010 (" + FormatDateTime("ddddd", ended->Cast->Start) + ")");
  const auto other = Due(-1.0, 2);
  // With two ended broadcasts the same text comes without a date.
  EXPECT_EQ(RelationText({ended.get(), other.get()}, Now, Number), "114200010");
  EXPECT_EQ(RelationText({}, Now, Number), "");
}

TEST(SpeechText, NamesChannelTimeAndTitleOfEveryReminder) {
  TChSetup channels;
  const TempFolder folder;
  test::LoadChannels(channels, folder, {"Erstes"});
  // Only one channel is loaded, so channel 7 has no name and leaves an empty place in the sentence
  // below.
  const auto a = Due(4 * Minute, 1, "Tatort"), b = Due(5 * Minute, 7, "Sport");
  const std::string time = FormatDateTime("hh\":\"nn", a->Cast->Start), timeB = FormatDateTime("hh\":\"nn", b->Cast->Start);
  EXPECT_EQ(SpeechText({a.get()}, "Gleich", channels, "hh\":\"nn"), "Gleich.Erstes." + time + ".Tatort");
  // Several reminders get spaces between the parts and a closing dot with two blanks after each
  // title; a single one is joined with bare dots.
  EXPECT_EQ(SpeechText({a.get(), b.get()}, "Gleich", channels, "hh\":\"nn"),
            "Gleich. Erstes. " + time + ".Tatort.  . " + timeB + ".Sport.  ");
}

}  // namespace
}  // namespace qv
