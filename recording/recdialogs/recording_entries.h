#pragma once
// The planned recordings of a broadcast grouped by their recorders, as the delete-recordings
// dialog lists them: one entry per recorder in the order its first recording comes, recordings
// of a recorder that is not found in one entry of their own.
#include <string>
#include <vector>

namespace qv {

class TRec;
class TRecorder;
class TRecorders;

struct TRecordingEntry {
  const TRecorder* Recorder = nullptr;  // nullptr: not found
  std::string Text;
  std::vector<TRec*> Recordings;
};

// The name (" - ??? - " for an unknown recorder) followed by "  (" count ")" for more than one
// recording; the unknown entry always shows its count.
std::vector<TRecordingEntry> GroupRecordingsByRecorder(const std::vector<TRec*>& Recordings, TRecorders& Recorders);

}  // namespace qv
