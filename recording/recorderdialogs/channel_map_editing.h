#pragma once
// The recorder's channel map as the mapping dialog edits it: each program channel carries its
// mapped text (TChannel::EditText) and its mapped recorder entry (TChannel::EditTag, the
// entry's place among the offered entries plus 1; 0 for none or a typed text).
#include <string>
#include <vector>

namespace qv {

class TChannel;
class TChannelMappingEntry;
class TRecorder;

// The recorder's own entries (not typed by the user), in table order: what the editor offers.
std::vector<TChannelMappingEntry*> OfferedEntries(const TRecorder& Recorder);
// The entry's text in the dialog.
std::string MappingText(const TRecorder& Recorder, const TChannelMappingEntry& Entry);

// Each channel's mapped text and entry from the recorder's allocation.
void FillMapping(const TRecorder& Recorder, const std::vector<TChannelMappingEntry*>& Offered,
                 const std::vector<TChannel*>& Channels);
// The allocation and the typed entries anew from the channels; a channel without a mapped entry
// or text gets none. Empty tables are dropped.
void ApplyMapping(TRecorder& Recorder, const std::vector<TChannelMappingEntry*>& Offered,
                  const std::vector<TChannel*>& Channels);

// A chosen channel-map file name: ".xml" appended when it has no extension.
std::string ChannelMapFileName(const std::string& Chosen);

}  // namespace qv
