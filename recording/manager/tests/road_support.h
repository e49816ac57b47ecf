#pragma once
// What the road tests share, which run a recorder end to end with the manager's task thread:
// files written with their folders, the marks store's recordings in step, and the heartbeats
// and messages run until a condition holds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/messages.h"
#include "recording/manager/recorders.h"
#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"

namespace qv::test {

inline void WriteWithFolders(const std::string& Path, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary) << Text;
}

// The task thread changes the recordings: the test thread reads them under their lock.
inline int RecordingCount(const TRemarks& Remarks) {
  const TMarkLocks locks(mlRecordings);
  return Remarks.Recordings.GetCount();
}

// No recording waits for its recorder any more.
inline bool RecordingsInStep(const TRemarks& Remarks) {
  const TMarkLocks locks(mlRecordings);
  for (int i = 0; i < Remarks.Recordings.GetCount(); ++i) {
    if (Remarks.Recordings.GetItem(i)->TransferState != 0) return false;
  }
  return true;
}

// False when Done still does not hold after the seconds.
inline bool PumpRoadUntil(TRecorders& Recorders, TRemarks& Remarks, const std::function<bool()>& Done,
                          int Seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Recorders.Tick();
    Remarks.TimerTick();
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace qv::test
