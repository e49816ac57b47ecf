#pragma once
// What the main window's LCD clock shows (the time with a blinking colon, the time left to the
// next reminder, a channel number being typed) and how a typed channel number is collected and
// resolved. Plain rules, no window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/listings/tv_dat.h"

namespace qv {

constexpr int ClockChars = 11;
constexpr int TypedNumberLength = 4;

// The clock's lit colours.
constexpr std::uint32_t ClockColorTime = 0xBBEDFD, ClockColorCountdown = 0x00FF00, ClockColorTyped = 0x8080FD;

// The current time in Format, centred in the clock's characters; in even seconds ":" blinks off.
std::string ClockTimeText(TDateTime Now, const std::string& Format);
// The time left to the next reminder as hours and minutes (whole days dropped); " - - " when no
// reminder is planned.
std::string CountdownText(std::optional<TDateTime> Left, const std::string& HoursText, const std::string& MinutesText);
// A number being typed: " " + the text filled up with "." to four characters + four blanks,
// cut to the clock's width.
std::string TypedNumberDisplay(const std::string& Typed);

// The character a key adds to a typed number: the digits of the main row and of the numeric
// pad, and "," for the virtual-key code 44; nothing for any other key.
std::optional<char> TypedNumberChar(int VirtualKey);

struct TTypedNumberOutcome {
  std::int32_t ChannelId = 0;  // by the user's channel numbers
  int GroupPosition = 0;       // 1-based in the current group, without user numbers
  std::string Text;            // what the clock shows from now on
};
// With user channel numbers the channel of that number ("    ?" when nobody has it); else the
// n-th channel of the current group ("< " + (size + 1) when n exceeds it). A text that is no
// whole number (it holds ",") selects nothing and stays as typed.
TTypedNumberOutcome ResolveTypedNumber(const std::string& Typed, bool UserNumbers,
                                       const std::function<std::int32_t(const std::string&)>& FindByNumber,
                                       int GroupSize);

}  // namespace qv
