#pragma once
// What the service checks of an item before it reaches the back end, and the back end's form
// of a checked item.
#include <ctime>

#include "mediacenter/managed_recorder.h"
#include "mediacenter/wmc_record_interface.h"
#include "platform/core/channel_position.h"

namespace qv {

struct TUtcFields {
  int year, month, day, hour, minute, second;
};
// The six numbers at their fixed places of a time text; a piece that does not start with a
// digit reads as 0.
TUtcFields ParseUtcText(const char (&text)[18]);

// 0 or the code that refuses the item: a bad or past end time, a position that is not whole,
// no channel, no title. `now` is the current time in seconds since 1970 (UTC).
LONG ValidateRecordItem(const DllSIFICustom& item, std::time_t now);

// The back end's record of a checked item, with an empty record id; free it with
// FreeManagedItem.
ManagedItem BuildManagedItem(const DllSIFICustom& item);
void FreeManagedItem(ManagedItem& item);

}  // namespace qv
