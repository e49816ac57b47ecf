#pragma once
// A store on a temporary user folder and a clock the test moves, with a listener window that
// records the change messages, and small makers of marks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/marks/remarks.h"

namespace qv::test {

struct TPosted {
  UINT msg;
  WPARAM mask;
  std::int64_t at;  // fake milliseconds when the pump delivered it
  friend bool operator==(const TPosted&, const TPosted&) = default;
};

inline std::unique_ptr<TRem> MakeReminder(std::int32_t channel, TDateTime start, const std::string& title) {
  auto rem = std::make_unique<TRem>();
  rem->Cast->ChannelId = channel;
  rem->Cast->Start = start;
  rem->Cast->Title = title;
  rem->DueTime = start - 5.0 / 1440;
  return rem;
}

inline void FillRecord(TRec& rec, std::int32_t channel, TDateTime start, const std::string& title, std::int32_t recorder) {
  rec.Cast->ChannelId = channel;
  rec.Cast->Kanum = channel + 1000;
  rec.Cast->Start = start;
  rec.Cast->Stop = start + 1.0 / 24;
  rec.Cast->Title = title;
  rec.Start = start - 2.0 / 1440;
  rec.Stop = rec.Cast->Stop + 5.0 / 1440;
  rec.RecorderId = recorder;
  rec.Name = title;
}

inline std::unique_ptr<TFav> MakeFavorite(const std::string& text) {
  auto fav = std::make_unique<TFav>();
  fav->SearchText = text;
  fav->Name = text;
  return fav;
}

class RemarksTest : public testing::Test {
protected:
  RemarksTest() {
    window_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) {
      posted.push_back({msg, wParam, now_ - start_});
      return LRESULT{0};
    });
    remarks.RegisterWindow(window_);
    remarks.FileName = folder_.Path() + "/remarks.dat";
    remarks.BackupFileName = folder_.Path() + "/remarks.bak";
  }
  ~RemarksTest() override {
    remarks.UnregisterWindow(window_);
    DeallocateHWnd(window_);
  }

  // Moves the clock in steps of 10 ms and runs the store's timer every 200 ms of it, as the
  // owner's timer would, pumping the messages after each tick.
  void Advance(int ms) {
    for (int step = 0; step < ms; step += 10) {
      now_ += 10;
      if ((now_ - start_) % TRemarks::TimerIntervalMs == 0) {
        remarks.TimerTick();
        ProcessMessages();
      }
    }
  }
  std::int64_t Elapsed() const { return now_ - start_; }

  std::string DatFile() const { return remarks.FileName; }
  std::string BakFile() const { return remarks.BackupFileName; }

  static constexpr std::int64_t start_ = 1'750'000'000'000;
  // Read by the planner's thread in the tests that run it.
  std::atomic<std::int64_t> now_ = start_;
  ScopedClockOverride clock_{{[this] { return now_.load(); }, [this] { return now_.load(); }}};
  TempFolder folder_;
  TRemarks remarks;
  std::vector<TPosted> posted;

private:
  HWND window_ = 0;
};

}  // namespace qv::test
