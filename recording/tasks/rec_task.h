#pragma once
// TRecTask: one job for the recorder task thread. Queued by the recorder manager on the main
// thread, carried out on the task thread, handed back to the main thread when done. The list
// that holds a task owns it.
#include <cstdint>
#include <memory>

#include "recording/marks/rec.h"

namespace qv {

enum TRecTaskKind : std::int32_t {
  tkApplyItems = 4,       // apply the items a recorder pushed
  tkSynchronise = 5,      // enumerate a recorder's recordings and synchronise
  tkAddRecord = 6,
  tkDeleteRecord = 7,
  tkSwitchChannel = 8,
  tkRemindEvent = 15,
  tkSwitchOn = 1001,
  tkFinalise = 1002,      // shut a recorder down; it stays listed
  tkSwitchOff = 1003,
};

struct TRecTask {
  std::int32_t Kind = 0;
  std::unique_ptr<TRec> Rec;  // a copy of the recording (or reminder broadcast) it is about
  std::int32_t Extra = 0;     // passed through to the add result: the favourite id
  bool Force = false;         // kind 15: deliver even when the recorder's HandleRemind is off
  std::int32_t ChannelId = 0; // kind 8
  std::int32_t Kanum = 0;
  // Kinds 4, 5 and 1001-1003: the recorder the task is for; kinds 6, 7, 8 and 15: the recorder
  // that is left out (the one the request came from; 0 = none).
  std::int32_t RecorderID = 0;
  bool Done = false;
  std::int32_t Result = 0;
  bool Processed = false;
  bool Cancelled = false;  // an add and a later delete of the same recording met in the queue
};

}  // namespace qv
