/*
 * Carries a recorder's channel map into the edit fields of the channels and back into its tables.
 * FillMapping turns the allocation's entry pointers into places in the offered list, and
 * ApplyMapping turns those places back into pointers. Both therefore need the same Offered vector,
 * and its entries must stay alive in between. The tables are read and rebuilt under
 * TSharedListsGuard.
 */
#include "recording/recorderdialogs/channel_map_editing.h"

#include <algorithm>
#include <filesystem>

#include "foundation/listings/channel.h"
#include "recording/recorders/channel_map.h"
#include "recording/recorders/recorder.h"

namespace qv {

std::vector<TChannelMappingEntry*> OfferedEntries(const TRecorder& Recorder) {
  std::vector<TChannelMappingEntry*> offered;
  const TSharedListsGuard guard(Recorder);
  if (!Recorder.ChannelPresets) return offered;
  for (int i = 0; i < Recorder.ChannelPresets->GetCount(); ++i)
    if (TChannelMappingEntry* entry = Recorder.ChannelPresets->Entry(i); entry && !entry->user)
      offered.push_back(entry);
  return offered;
}

std::string MappingText(const TRecorder& Recorder, const TChannelMappingEntry& Entry) {
  std::string text;
  Entry.DisplayText(Recorder.Name, text);
  return text;
}

void FillMapping(const TRecorder& Recorder, const std::vector<TChannelMappingEntry*>& Offered,
                 const std::vector<TChannel*>& Channels) {
  const TSharedListsGuard guard(Recorder);
  for (TChannel* channel : Channels) {
    channel->EditText.clear();
    // Reset first, so a channel without an allocated entry ends with no text and tag 0.
    channel->EditTag = 0;
    if (!Recorder.ChannelAllocation) continue;
    const int index = Recorder.ChannelAllocation->IndexOf(channel->ID);
    const TChannelMappingEntry* entry = index < 0 ? nullptr : Recorder.ChannelAllocation->Entry(index);
    if (!entry) continue;
    // A typed text is shown as typed: with the recorder's name before it, the next confirmation
    // would store the longer text.
    if (entry->user) {
      channel->EditText = entry->posS;
      continue;
    }
    channel->EditText = MappingText(Recorder, *entry);
    const auto place = std::find(Offered.begin(), Offered.end(), entry);
    // The entry is looked up by address. The third offered entry gets tag 3, which ApplyMapping
    // reads as Offered[2].
    if (place != Offered.end()) channel->EditTag = static_cast<std::int32_t>(place - Offered.begin()) + 1;
  }
}

void ApplyMapping(TRecorder& Recorder, const std::vector<TChannelMappingEntry*>& Offered,
                  const std::vector<TChannel*>& Channels) {
  const TSharedListsGuard guard(Recorder);
  if (!Recorder.ChannelPresets) Recorder.ChannelPresets = std::make_unique<TChnMapTable>(true);
  if (!Recorder.ChannelAllocation) Recorder.ChannelAllocation = std::make_unique<TChnMapTable>(false);
  // The allocation goes first, because it can point to the typed entries that the next call
  // deletes from the presets.
  Recorder.ChannelAllocation->ClearAll();
  Recorder.ChannelPresets->DeleteUserEntries();
  for (const TChannel* channel : Channels) {
    // A negative tag counts as 0. A tag beyond the offered entries selects nothing, and the
    // channel's text decides instead.
    const std::size_t tag = static_cast<std::size_t>(std::max(channel->EditTag, 0));
    if (tag >= 1 && tag <= Offered.size()) {
      Recorder.ChannelAllocation->AddEntry(channel->ID, Offered[tag - 1]);
    } else if (!channel->EditText.empty()) {
      auto* typed = new TChannelMappingEntry;
      typed->posS = channel->EditText;
      typed->user = true;
      Recorder.ChannelPresets->AddEntry(channel->ID, typed);
      // Both tables hold the same object, not two copies.
      Recorder.ChannelAllocation->AddEntry(channel->ID, typed);
    }
  }
  if (Recorder.ChannelAllocation->GetCount() == 0) Recorder.ChannelAllocation.reset();
  if (Recorder.ChannelPresets->GetCount() == 0) Recorder.ChannelPresets.reset();
}

std::string ChannelMapFileName(const std::string& Chosen) {
  // "map" becomes "map.xml" and "map.txt" stays. An empty choice stays empty instead of turning
  // into the name ".xml".
  if (Chosen.empty() || std::filesystem::path(Chosen).has_extension()) return Chosen;
  return Chosen + ".xml";
}

}  // namespace qv
