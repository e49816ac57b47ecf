#pragma once
// What the recorder manager and the sync pass do alike with an item that comes from a
// recorder: complete its times and channel, and build a broadcast from it when the programme
// data has none.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/listings/tv_dat.h"
#include "recording/marks/sifi.h"

namespace qv {

// The channel id whose position text equals the given text; 0 when none.
using TChannelOfPosition = std::function<std::int32_t(const std::string& Position)>;

// Fills TimeStart and TimeEnd from the UTC times where they are 0.
void FillLocalTimes(TSIFI& Item);
// The channel position as text, as the position list writes it.
std::string PositionText(double Position);
// FillLocalTimes; without any channel id the channel of the item's position.
void PrepareRecorderItem(TSIFI& Item, const TChannelOfPosition& ChannelOfPosition);

// A recording of the item on the recorder, in step with it: times and recorder-side fields.
void RecordFromItem(const TSIFI& Item, std::int32_t RecorderId, TRec& Rec);

// The broadcast of an item the programme data does not know: its channel, times (the
// broadcast's own start and stop when the item has them), texts. The UTC times are converted
// from the local ones unless TakeItemUtc is set and the item has them.
void CastFromItem(const TSIFI& Item, std::int32_t ChannelId, bool TakeItemUtc, TTVDat& Cast);

}  // namespace qv
