/*
 * Builds the clock's texts and resolves typed channel numbers without keeping any state.
 * TypedNumberChar maps a key to a character, TypedNumberDisplay pads the collected text for show,
 * and ResolveTypedNumber turns it into a channel id, a group position or neither.
 */
#include "shell/mainwin/main_clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/time/date_time_utils.h"
#include "foundation/time/format_date_time.h"
#include "platform/gui/virtual_key.h"

namespace qv {
namespace {

constexpr int VkSeparatorKey = 44;

std::string Centred(const std::string& text) {
  // An odd blank goes to the right: "19:45:30" gets one before and two after. Longer text is not
  // cut.
  const int missing = std::max(0, ClockChars - static_cast<int>(text.size()));
  return std::string(static_cast<std::size_t>(missing / 2), ' ') + text +
         std::string(static_cast<std::size_t>(missing - missing / 2), ' ');
}

}  // namespace

std::string ClockTimeText(TDateTime Now, const std::string& Format) {
  std::string text = Centred(FormatDateTime(Format, Now));
  // A blank replaces each colon, so the text keeps its length while blinking.
  if (DecodeTime(Now).Second % 2 == 0) std::replace(text.begin(), text.end(), ':', ' ');
  return text;
}

std::string CountdownText(std::optional<TDateTime> Left, const std::string& HoursText, const std::string& MinutesText) {
  if (!Left) return " - - ";
  const double withinDay = std::max(0.0, *Left - std::floor(*Left));
  // Started minutes are dropped: 1.5 days left give 0.5, then 720 minutes, shown as 12 hours and 0
  // minutes.
  const int minutes = static_cast<int>(withinDay * 24 * 60);
  return std::to_string(minutes / 60) + HoursText + " " + std::to_string(minutes % 60) + MinutesText;
}

std::string TypedNumberDisplay(const std::string& Typed) {
  std::string text = Typed;
  if (text.size() < TypedNumberLength) text.append(TypedNumberLength - text.size(), '.');
  // "12" becomes " 12..    ", nine characters; the cut takes effect only from seven typed
  // characters on.
  return (" " + text + "    ").substr(0, ClockChars);
}

std::optional<char> TypedNumberChar(int VirtualKey) {
  if (VirtualKey >= '0' && VirtualKey <= '9') return static_cast<char>(VirtualKey);
  if (VirtualKey >= VK_NUMPAD0 && VirtualKey <= VK_NUMPAD9) return static_cast<char>('0' + VirtualKey - VK_NUMPAD0);
  if (VirtualKey == VkSeparatorKey) return ',';
  return std::nullopt;
}

TTypedNumberOutcome ResolveTypedNumber(const std::string& Typed, bool UserNumbers,
                                       const std::function<std::int32_t(const std::string&)>& FindByNumber,
                                       int GroupSize) {
  TTypedNumberOutcome outcome{0, 0, Typed};
  int number = 0;
  const auto [end, error] = std::from_chars(Typed.data(), Typed.data() + Typed.size(), number);
  // The whole text must parse: "3,5" stops at the comma, and a number too large for int reports an
  // error.
  if (Typed.empty() || error != std::errc() || end != Typed.data() + Typed.size()) return outcome;
  if (UserNumbers) {
    // Converting back from the number drops leading zeros, so "007" is looked up as "7".
    outcome.ChannelId = FindByNumber ? FindByNumber(std::to_string(number)) : 0;
    if (outcome.ChannelId == 0) outcome.Text = "    ?";
  } else if (number > GroupSize) {
    outcome.Text = "< " + std::to_string(GroupSize + 1);
  } else {
    // A typed 0 also ends here and gives position 0, the same as no selection.
    outcome.GroupPosition = number;
  }
  return outcome;
}

}  // namespace qv
