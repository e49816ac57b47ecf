#pragma once
// The recording window around a broadcast as the record-time dialog edits it: a clock time typed
// for its start or end placed on the right day, and the three parts of its time bar.
#include "platform/core/clock.h"

namespace qv {

// The time of day Clock on the day of Reference, except across midnight: a time after 18:00
// for a reference before 06:00 lies on the day before, a time before 06:00 for a reference
// after 18:00 on the day after.
TDateTime PlaceClockTime(TDateTime Clock, TDateTime Reference);

struct TTimeBarPart {
  int Left = 0;
  int Width = 0;
};

// The bar's parts in pixels: before the broadcast, the broadcast, after it, and where their
// minute labels stand.
struct TTimeBar {
  TTimeBarPart Before, Broadcast, After;
  // The recording takes in time outside the broadcast on that side (else it cuts into it).
  bool WiderBefore = false, WiderAfter = false;
  int BeforeLabel = 0, BroadcastLabel = 0, AfterLabel = 0;
};

// The widths of the three minute labels' texts, in pixels.
struct TTimeBarLabels {
  int Before = 0, Broadcast = 0, After = 0;
};

// Lead: minutes from the broadcast's start to the recording's, Length: the broadcast's minutes,
// Trail: minutes from the broadcast's end to the recording's; the broadcast is centred in
// Width. The labels keep at least 40 and 36 pixels from the broadcast's left edge, and more
// where their texts are wider, so that they never run together.
TTimeBar LayoutTimeBar(int Lead, int Length, int Trail, int Width, const TTimeBarLabels& Labels = {});

}  // namespace qv
