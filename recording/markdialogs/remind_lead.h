#pragma once
// The lead times of the reminder dialog's list: what each entry index means, and which entry
// an existing reminder's lead comes closest to.
namespace qv {

constexpr int LeadEntryCount = 20;

// Minutes before the start for the entry; 0 (at the start) for entry 0 and any other index.
int LeadMinutesOfIndex(int Index);
// The entry for a reminder due Minutes before its start; -1 when Minutes (0, negative, above
// 3000) gives no entry.
int LeadIndexOfMinutes(int Minutes);

}  // namespace qv
