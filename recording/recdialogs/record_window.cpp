/*
 * Places a typed clock time on a date and computes the time bar's pixel layout. Both functions are
 * plain arithmetic on their arguments and keep no state. A TDateTime counts days, so its whole
 * part is the date and its fraction the time of day.
 */
#include "recording/recdialogs/record_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

constexpr double EarlyMorning = 0.25;  // 06:00
constexpr double LateEvening = 0.75;   // 18:00
constexpr double BarPixels = 220;
constexpr double MaxPixelsPerMinute = 1.3;
// Room the labels keep from the broadcast's left edge at least, and between two labels.
constexpr int BeforeLabelRoom = 40;
constexpr int AfterLabelRoom = 36;
constexpr int LabelGap = 6;

double TimeOfDay(TDateTime Value) { return Value - std::floor(Value); }

// Halves go to the even neighbour, as the platform rounds.
int Pixels(double Value) { return static_cast<int>(std::nearbyint(Value)); }

}  // namespace

// Clock must be a bare time of day, since it is added to a whole day. Exactly 06:00 or 18:00 stays
// on the reference's day.
TDateTime PlaceClockTime(TDateTime Clock, TDateTime Reference) {
  const double day = std::floor(Reference);
  const double reference = TimeOfDay(Reference);
  if (Clock > LateEvening && reference < EarlyMorning) return day - 1 + Clock;
  if (Clock < EarlyMorning && reference > LateEvening) return day + 1 + Clock;
  return day + Clock;
}

TTimeBar LayoutTimeBar(int Lead, int Length, int Trail, int Width, const TTimeBarLabels& Labels) {
  // At least 1, so that the division below is defined when all three are 0. For -3, 60, 3 the
  // total is 66; 220 / 66 exceeds the cap, so 1.3 applies and the hour is 78 pixels wide.
  const int total = std::max(1, std::abs(Lead) + Length + std::abs(Trail));
  const double scale = std::min(BarPixels / total, MaxPixelsPerMinute);
  TTimeBar bar;
  bar.Broadcast.Width = Pixels(Length * scale);
  bar.Broadcast.Left = (Width - bar.Broadcast.Width) / 2;
  const int meanLeft = bar.Broadcast.Left, meanRight = meanLeft + bar.Broadcast.Width;

  bar.WiderBefore = Lead < 0;
  bar.Before.Width = Pixels(std::abs(Lead) * scale);
  bar.Before.Left = bar.WiderBefore ? meanLeft - bar.Before.Width : meanLeft;
  bar.WiderAfter = Trail >= 1;
  bar.After.Width = Pixels(std::abs(Trail) * scale);
  bar.After.Left = bar.WiderAfter ? meanRight : meanRight - bar.After.Width;

  const int beforeRoom = std::max(BeforeLabelRoom, Labels.Before + LabelGap);
  const int afterRoom = std::max(AfterLabelRoom, Labels.Broadcast + LabelGap);
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  bar.BeforeLabel = std::clamp(bar.Before.Left, 0, std::max(0, meanLeft - beforeRoom));
  bar.BroadcastLabel = meanLeft;
  bar.AfterLabel = std::max(bar.After.Left, meanLeft + afterRoom);
  return bar;
}

}  // namespace qv
