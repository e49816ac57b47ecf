#pragma once
// Watches one folder (not its sub-folders) for files appearing, vanishing or being renamed and
// reports a change on the main thread once the folder has been quiet for two whole rounds, so a
// burst of changes gives one report. With no change pending the thread sleeps until one comes.
#include "platform/core/threads.h"

#include <atomic>
#include <functional>
#include <string>

namespace qv {

// Length of one quiet round of the folder watcher.
constexpr int DirWatcherRoundMs = 1500;

class TDirWatcher : public TThread {
public:
  // Created suspended: Start() begins watching. `roundMs` is for tests.
  explicit TDirWatcher(std::string Folder, int roundMs = DirWatcherRoundMs);
  // Ends and joins the thread; a report waiting for the main thread is given up.
  ~TDirWatcher() override;

  // Ends the watch promptly, without waiting for the current round to run out.
  void Terminate();

  const std::string Folder;
  // Runs on the main thread.
  std::function<void(TDirWatcher* Sender)> OnChange;
  // While off, a change stays pending and is reported at the first round after it is on again.
  std::atomic<bool> Enabled = true;

  bool Changed() const { return changed_; }
  int QuietRounds() const { return quietRounds_; }

protected:
  void Execute() override;

private:
  // On the main thread: fires OnChange and clears the change when enabled.
  void DoChange();

  const int roundMs_;
  const int wakeFd_;  // written by Terminate to interrupt the wait
  std::atomic<bool> changed_ = false;
  std::atomic<int> quietRounds_ = 0;
};

}  // namespace qv
