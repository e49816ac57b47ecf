// A process saving the marks is killed at random moments; every time, the next start must find
// a whole file (remarks.dat or remarks.bak) with at least the marks saved before the process
// began.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/core/tests/temp_folder.h"
#include "recording/marks/remarks.h"

extern char** environ;

namespace qv {
namespace {

constexpr int InitialFavorites = 40;
constexpr int Rounds = 20;

void AddFavoriteWithReminder(TRemarks& remarks) {
  auto* fav = new TFav;
  fav->SearchText = "F" + std::to_string(remarks.Favorites.GetCount());
  ASSERT_TRUE(remarks.AddFavorite(fav));
  auto* rem = new TRem;
  rem->Cast->Title = fav->SearchText;
  rem->Cast->Start = 45000 + remarks.Reminders.GetCount();
  ASSERT_TRUE(remarks.AddReminder(fav, rem));
}

// The number of favourites "F0" .. "Fn-1" without a gap, each with its reminder; -1 for
// anything else.
int WholeRunOfFavorites(TRemarks& remarks) {
  const int count = remarks.Favorites.GetCount();
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) {
    const TFav* fav = remarks.Favorites.GetItem(i);
    if (fav->Reminders.size() != 1) return -1;
    names.insert(fav->SearchText);
  }
  for (int i = 0; i < count; ++i) {
    if (!names.contains("F" + std::to_string(i))) return -1;
  }
  return remarks.Reminders.GetCount() == count ? count : -1;
}

class TSavingChild {
public:
  explicit TSavingChild(const std::string& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = QV_REMARKS_SAVE_CHILD;
    std::string argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ready_ = pipeFds[0];
    if (failed != 0) throw std::runtime_error("posix_spawn");
  }
  ~TSavingChild() { close(ready_); }

  // True once the child has loaded and begins to save.
  bool WaitUntilSaving() {
    char byte = 0;
    return read(ready_, &byte, 1) == 1;
  }
  // Kills it; true when it was still running (never ended on its own).
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

private:
  pid_t pid_ = 0;
  int ready_ = -1;
};

TEST(RemarksKillDuringSave, NeverLosesBothFiles) {
  TempFolder folder;
  {
    TRemarks remarks;
    remarks.FileName = folder.Path() + "/remarks.dat";
    remarks.BackupFileName = folder.Path() + "/remarks.bak";
    for (int i = 0; i < InitialFavorites; ++i) AddFavoriteWithReminder(remarks);
    ASSERT_TRUE(remarks.Save()) << remarks.LastError;
  }
  std::mt19937 random(20251215);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  int least = InitialFavorites;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TSavingChild child(folder.Path());
    ASSERT_TRUE(child.WaitUntilSaving());
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_TRUE(child.Kill());

    TRemarks started;
    started.FileName = folder.Path() + "/remarks.dat";
    started.BackupFileName = folder.Path() + "/remarks.bak";
    LoadRemarksAtStart(started);
    const int count = WholeRunOfFavorites(started);
    // The child began from `least` favourites; a kill may lose what it added since its last
    // whole save, never more.
    ASSERT_GE(count, least) << started.LastError;
    least = count;
  }
}

}  // namespace
}  // namespace qv
