/*
 * Collects recordings into one entry per recorder by a linear search, then writes the entries'
 * texts in a second pass.
 */
#include "recording/recdialogs/recording_entries.h"

#include <algorithm>

#include "recording/manager/recorders.h"
#include "recording/marks/rec.h"

namespace qv {
namespace {

constexpr char UnknownRecorder[] = " - ??? - ";

}  // namespace

std::vector<TRecordingEntry> GroupRecordingsByRecorder(const std::vector<TRec*>& Recordings, TRecorders& Recorders) {
  std::vector<TRecordingEntry> entries;
  for (TRec* rec : Recordings) {
    const TRecorder* recorder = Recorders.FindRecorder(rec->RecorderId);
    // Recorders that are not found are all nullptr here, so they compare equal and share an entry.
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const TRecordingEntry& each) { return each.Recorder == recorder; });
    if (entry == entries.end()) entry = entries.insert(entries.end(), TRecordingEntry{recorder, {}, {}});
    entry->Recordings.push_back(rec);
  }
  // Held while the recorders' names are read.
  TCriticalSectionGuard guard(Recorders.TaskLock());
  for (TRecordingEntry& entry : entries) {
    const std::size_t count = entry.Recordings.size();
    entry.Text = entry.Recorder ? entry.Recorder->Name : UnknownRecorder;
    // Two recordings on "Box" read "Box  (2)", a single one just "Box".
    if (count > 1 || !entry.Recorder) entry.Text += "  (" + std::to_string(count) + ")";
  }
  return entries;
}

}  // namespace qv
