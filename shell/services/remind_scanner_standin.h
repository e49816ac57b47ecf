#pragma once
// The reminder planner (GlobalRemindScanner) until its own lands: the store it plans from and
// the settings the start gives it. Its thread is never started, so it plans nothing.
#include <cstdint>
#include <optional>

#include "platform/core/messages.h"

namespace qv {
class TChSetup;
class TRemarks;
}

namespace qv::standin {

class TRemindScanner {
public:
  TRemarks* Remarks = nullptr;
  double LeadTime = 0;
  bool RemindAgain = false;
  bool DeleteOldReminders = false;
  TChSetup* ChannelSetup = nullptr;
  HWND NotifyWindow = 0;
  std::int32_t RecordLeadInMinutes = 0;
  std::int32_t RecordRunOutMinutes = 0;
  std::int32_t ScreenSizeClass = 0;
  std::int32_t StartDelayMs = 0;
  // The first day the planner scans, as the main window last showed it.
  double ScanStartDate = 0;

  // The store's change event.
  void RemarksChanged(std::uint16_t /*ChangeSet*/) {}
  void PrepareShutdown() {}
  // When the next planned reminder is due; none while nothing is planned.
  std::optional<double> GetNextReminderTime() const { return std::nullopt; }
};

}  // namespace qv::standin
