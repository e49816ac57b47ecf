// Change sets, coalesced change messages and the autosave of TRemarks.
#include <algorithm>

#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "recording/marks/remarks.h"

namespace qv {
namespace {

constexpr TDateTime MsPerDayAsDateTime = 86400000.0;
constexpr int AutoSaveDelayMs = 10000;
// Limits how long a run of changes can put off its message, counted from the first of them.
constexpr int BurstCapMs = 3000;
constexpr int MinimumDelayMs = 100;

struct TMaskBit {
  int changeBit;
  WPARAM maskValue;
};

// Bit 0 belongs to every mask; no operation sets it.
constexpr TMaskBit FavoriteMask[] = {{0, 1}, {1, 2}, {4, 4}, {9, 8}, {10, 16}};
constexpr TMaskBit ReminderMask[] = {{0, 1}, {2, 2}, {5, 4}, {7, 8}};
constexpr TMaskBit RecordingMask[] = {{0, 1}, {3, 2}, {6, 4}, {8, 8}};

// Changes 0x0012 has bits 1 and 4 set: with FavoriteMask that gives 2 | 4 = 6, with ReminderMask
// 0, and a zero mask posts no message.
template <std::size_t N>
WPARAM MaskOf(std::uint16_t Changes, const TMaskBit (&Table)[N]) {
  WPARAM mask = 0;
  for (const TMaskBit& bit : Table) {
    if (Changes & (1u << bit.changeBit)) mask |= bit.maskValue;
  }
  return mask;
}

}  // namespace

void TRemarks::MarkChanged(int Bit, int DelayMs) { Mark(TChangeTarget::External, Bit, DelayMs); }

void TRemarks::MarkChangedLocal(int Bit, int DelayMs) { Mark(TChangeTarget::Local, Bit, DelayMs); }

void TRemarks::Mark(TChangeTarget Target, int Bit, int DelayMs) {
  // The change sets are 16 bits wide.
  if (Bit < 0 || Bit > 15) return;
  // Edits in place may have moved a mark to another broadcast.
  if (Bit == cbFavoriteChanged || Bit == cbFavoriteLinks) Favorites.CastsEdited();
  if (Bit == cbReminderChanged) Reminders.CastsEdited();
  if (Bit == cbRecordingChanged) Recordings.CastsEdited();
  const std::uint64_t now = GetTickCount64();
  const TDateTime saveAt = UserClockNow() + AutoSaveDelayMs / MsPerDayAsDateTime;
  const std::lock_guard guard(changeLock_);
  // A change reported as external counts as such only while a public operation is running;
  // otherwise it joins the local set.
  const bool external = Target == TChangeTarget::External && ExternalOp();
  (external ? changeSetExternal_ : changeSetLocal_) |= static_cast<std::uint16_t>(1u << Bit);
  changed_ = true;
  // Set by the first change only, while the next deadline moves with each one. With a delay of
  // 1000 ms and changes every 500 ms, the moving deadline keeps receding and this one fires after
  // 3000 ms. A delay of 0 becomes 100.
  if (firstChangeDeadline_ == NoDeadline) firstChangeDeadline_ = now + BurstCapMs;
  notifyDeadline_ = now + static_cast<std::uint64_t>(std::max(DelayMs, MinimumDelayMs));
  autoSaveTime_ = saveAt;
}

// Decides under changeLock_ and acts after releasing it, since Save takes that lock itself. While
// the store is locked nothing is lost: sets and deadlines wait for a later tick.
void TRemarks::TimerTick() {
  if (IsLocked()) return;
  std::uint16_t local = 0;
  std::uint16_t external = 0;
  bool notify = false;
  bool save = false;
  {
    const std::uint64_t now = GetTickCount64();
    const std::lock_guard guard(changeLock_);
    notify = (firstChangeDeadline_ != NoDeadline && now >= firstChangeDeadline_) ||
             (notifyDeadline_ != NoDeadline && now >= notifyDeadline_);
    if (notify) {
      local = changeSetLocal_;
      external = changeSetExternal_;
      // Emptied under the same lock as they were copied, so a change arriving during the
      // notification starts a new burst.
      changeSetLocal_ = changeSetExternal_ = 0;
      firstChangeDeadline_ = notifyDeadline_ = NoDeadline;
    }
    save = autoSaveTime_ != NoAutoSave && UserClockNow() >= autoSaveTime_;
  }
  if (notify) NotifyChanges(local, external);
  if (save && !Save()) WriteLog(LogError, LastError);
}

void TRemarks::NotifyChanges(std::uint16_t Local, std::uint16_t External) {
  const std::uint16_t all = Local | External;
  if (const WPARAM mask = MaskOf(all, FavoriteMask)) PostToWindows(WM_QV_FAVORITESCHANGED, mask, AllOnesLParam);
  if (const WPARAM mask = MaskOf(all, ReminderMask)) PostToWindows(WM_QV_REMINDERSCHANGED, mask, AllOnesLParam);
  if (const WPARAM mask = MaskOf(all, RecordingMask)) PostToWindows(WM_QV_RECORDINGSCHANGED, mask, AllOnesLParam);
  // Windows hear of both sets, OnChanged of the external changes alone.
  if (External != 0 && OnChanged) OnChanged(External);
}

}  // namespace qv
