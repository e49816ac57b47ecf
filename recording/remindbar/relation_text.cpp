/*
 * Turns the due reminders into one statement of time, and that statement into a longer text for
 * speech. RelationText takes the broadcast that starts first and lets a table of time limits
 * choose a text number, which the caller's function turns into words. SpeechText expects the
 * finished relation text, so RelationText has to run before it.
 */
#include "recording/remindbar/relation_text.h"

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/time/format_date_time.h"
#include "recording/marks/rem.h"

namespace qv {
namespace {

constexpr TDateTime Minute = 1.0 / 1440;
constexpr TDateTime Hour = 1.0 / 24;

// Each later rule that holds replaces the text; 0 where the rule has no text of its own.
struct TRelationRule {
  int one, several;
};

}  // namespace

const TRem* EarliestReminder(const std::vector<const TRem*>& Due) {
  const TRem* earliest = nullptr;
  for (const TRem* rem : Due) {
    // Null entries are passed over, so a list of nothing but nulls gives none, and RelationText
    // then returns an empty text.
    if (rem && (!earliest || rem->Cast->Start < earliest->Cast->Start)) earliest = rem;
  }
  return earliest;
}

std::string RelationText(const std::vector<const TRem*>& Due, TDateTime Now, const TTextOf& Text) {
  const TRem* first = EarliestReminder(Due);
  if (!first) return {};
  const TTVDat& cast = *first->Cast;
  const bool single = Due.size() == 1;
  const TDateTime d = cast.Start - Now;
  const TDateTime end = cast.GetEndTime();
  // The limits rise, so the last rule that holds is the tightest. A start 15 minutes ahead meets
  // the rules up to 10 minutes: a single reminder gets 114200015, several get 114200023, because
  // their 10-minute entry is 0 and leaves the 3-minute text standing.
  const struct {
    bool holds;
    TRelationRule texts;
  } rules[] = {
      {end < Now, {114200010, 114200010}},
      {end > Now && cast.Start < Now, {114200011, 114200020}},
      {d > -5 * Minute, {114200012, 114200021}},
      {d > 0, {114200013, 114200022}},
      {d > 3 * Minute, {114200014, 114200023}},
      {d > 10 * Minute, {114200015, 0}},
      {d > 20 * Minute, {114200016, 0}},
      {d > Hour, {114200017, 114200024}},
      {d > 2 * Hour, {114200018, 0}},
      {d > 5 * Hour, {114200019, 114200019}},
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(rules); ++i) {
    const int number = single ? rules[i].texts.one : rules[i].texts.several;
    if (!rules[i].holds || number == 0) continue;
    text = Text(number);
    if (i == 0 && single) text += " (" + FormatDateTime("ddddd", cast.Start) + ")";
  }
  return text;
}

std::string SpeechText(const std::vector<const TRem*>& Due, const std::string& Relation, const TChSetup& Channels,
                       const std::string& TimeFormat) {
  const auto time = [&TimeFormat](const TTVDat& Cast) { return FormatDateTime(TimeFormat, Cast.Start); };
  if (Due.size() == 1 && Due[0]) {
    const TTVDat& cast = *Due[0]->Cast;
    return Relation + "." + Channels.GetChannelName(cast.ChannelId) + "." + time(cast) + "." + cast.Title;
  }
  std::string text = Relation + ". ";
  for (const TRem* rem : Due) {
    if (!rem) continue;
    const TTVDat& cast = *rem->Cast;
    // A channel that is not found leaves its name empty; time and title are still spoken.
    const TChannel* channel = Channels.FindChannel(0, cast.Kanum);
    text += (channel ? channel->NameShort : std::string()) + ". " + time(cast) + "." + cast.Title + ".  ";
  }
  return text;
}

}  // namespace qv
