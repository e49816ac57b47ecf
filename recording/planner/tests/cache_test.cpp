// The planner's thread on the real day-file cache: it asks for its days from its own thread,
// plans from what the cache serves, and plans a day again when its file is renewed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "foundation/listings/tests/day_files.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/listings/vd_file_names.h"
#include "recording/marks/mark_locks.h"
#include "recording/planner/tests/planner_fixture.h"
#include "recording/planner/tests/test_channels.h"

namespace qv::test {
namespace {

constexpr int Channels = 4;
constexpr int WatchRoundMs = 50;

class PlannerOnTheCacheTest : public RemarksTest {
protected:
  PlannerOnTheCacheTest() {
    LoadChannels(channels_, channelFolder_, {"Eins", "Zwei", "Drei", "Vier"});
    for (int channel = 1; channel <= Channels; ++channel)
      for (int day = 1; day <= 2; ++day) WriteDay(channel, Today() + day, 0, true);
    socket_ = std::make_unique<TVDSocket>(WatchRoundMs);
    socket_->SetChannelMap(channels_.GetChannels());
    socket_->SetDataFolder(data_.Path());
    socket_->Activate();
    scanner_ = std::make_unique<TRemindScanner>(socket_.get());
    scanner_->SetRemarks(&remarks);
    scanner_->SetChannelSetup(&channels_);
  }
  ~PlannerOnTheCacheTest() override {
    scanner_.reset();
    TVDSocket::Destroy(socket_);
  }

  static TDateTime Today() { return std::floor(UserClockNow()); }

  // Three broadcasts: at 19, 20 ("Krimi") and 21 o'clock, or without the Krimi at 19, 21 and 22.
  void WriteDay(int Channel, TDateTime Day, int Revision, bool WithKrimi) {
    std::vector<std::unique_ptr<TTVDat>> records;
    records.push_back(Broadcast(Channel, Day + 19 * Hour, "Magazin", Day + 20 * Hour));
    if (WithKrimi) records.push_back(Broadcast(Channel, Day + 20 * Hour, "Krimi", Day + 21 * Hour));
    records.push_back(Broadcast(Channel, Day + 21 * Hour, "Nachrichten", Day + 22 * Hour));
    if (!WithKrimi) records.push_back(Broadcast(Channel, Day + 22 * Hour, "Show", Day + 23 * Hour));
    WriteDayFile(data_.Path() + "/" + MakeVdFileName(Channel, static_cast<int>(Day), Revision), Content(records));
  }

  int Reminders() {
    const TMarkLocks locks(mlReminders);
    return remarks.Reminders.GetCount();
  }
  // Pumps the main thread's messages, as the program's event loop does, until done.
  bool PumpUntil(const std::function<bool()>& Done) {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20); std::chrono::steady_clock::now() < until;) {
      ProcessMessages();
      if (Done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // One pass of the planner, turn by turn on this thread.
  bool RunPass() {
    TScannerThread& thread = scanner_->Thread();
    thread.RescanRequested = true;
    return PumpUntil([&thread] {
      thread.Turn();
      return thread.State == TScannerThread::stIdle;
    });
  }
  // The days of the day files the cache holds in memory.
  std::set<TDateTime> LoadedDays() const {
    const TCriticalSectionGuard guard(CacheLock());
    std::set<TDateTime> days;
    for (const auto& entry : socket_->DayFiles())
      if (entry->Loaded) days.insert(entry->FirstDay);
    return days;
  }

  TempFolder channelFolder_;
  TempFolder data_;
  TChSetup channels_;
  std::unique_ptr<TVDSocket> socket_;
  std::unique_ptr<TRemindScanner> scanner_;
};

TEST_F(PlannerOnTheCacheTest, PlansFromTheCacheAndAgainWhenADayFileIsRenewed) {
  auto fav = MakeFavorite("Krimi");
  ASSERT_TRUE(remarks.AddFavorite(fav.release()));
  scanner_->Start();
  ASSERT_TRUE(PumpUntil([&] { return Reminders() == 2 * Channels; })) << Reminders();

  // Channel 1's first day loses its "Krimi" in a new revision of the file: the cache tells
  // the planner, which scans the day again and drops the reminder of the broadcast that is
  // gone.
  const TDateTime day = Today() + 1;
  std::filesystem::remove(data_.Path() + "/" + MakeVdFileName(1, static_cast<int>(day), 0));
  WriteDay(1, day, 1, false);
  ASSERT_TRUE(PumpUntil([&] { return Reminders() == 2 * Channels - 1; })) << Reminders();
  TTVDat gone;
  gone.ChannelId = 1;
  gone.Start = day + 20 * Hour;
  gone.Title = "Krimi";
  EXPECT_EQ(remarks.FindReminderOfCast(gone), nullptr);
}

// The cache reads for the planner only the days a pass has work on: a day a favourite has
// still to scan, or one a mark starts on.
TEST_F(PlannerOnTheCacheTest, APassReadsOnlyTheDaysItHasWorkOn) {
  ASSERT_TRUE(RunPass());
  EXPECT_THAT(LoadedDays(), testing::IsEmpty());

  ASSERT_TRUE(remarks.AddReminder(nullptr, MakeReminder(2, Today() + 2 + 20 * Hour, "Krimi").release()));
  ASSERT_TRUE(RunPass());
  EXPECT_THAT(LoadedDays(), testing::ElementsAre(Today() + 2));

  ASSERT_TRUE(remarks.AddFavorite(MakeFavorite("Krimi").release()));
  ASSERT_TRUE(RunPass());
  EXPECT_THAT(LoadedDays(), testing::ElementsAre(Today() + 1, Today() + 2));
  EXPECT_EQ(Reminders(), 2 * Channels);
}

}  // namespace
}  // namespace qv::test
