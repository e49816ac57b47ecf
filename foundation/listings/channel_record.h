#pragma once
// The channel record of the channel files: tagged items (tags 30 to 74) up to the end of the
// record's bytes.
#include "foundation/listings/channel.h"
#include "foundation/base/memory_stream.h"

namespace qv {

// Fills channel from the record's items from the stream's position to its end. Numbers take
// at most their width of a payload, texts the payload, pictures a long-name picture stream;
// a payload that runs past the end is cut there; unknown tags are passed over. Never raises.
void ReadChannelRecord(TMemoryStream& record, TChannel& channel);

}  // namespace qv
