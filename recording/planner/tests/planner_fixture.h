#pragma once
// A planner on the marks store of RemarksTest, with a programme of made-up broadcasts that its
// data base is served from (in place of the day-file cache), a notification window that counts
// WM_QV_REMINDERSDUE, and a way to plan one day without the thread.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/user.h"
#include "platform/core/program_messages.h"
#include "recording/marks/tests/remarks_fixture.h"
#include "recording/planner/remind_scanner.h"
#include "recording/planner/scanner_thread.h"
#include "recording/planner/tests/programme_source.h"

namespace qv::test {

constexpr TDateTime Minute = 1.0 / 1440;
constexpr TDateTime Hour = 1.0 / 24;

class PlannerTest : public RemarksTest {
protected:
  PlannerTest() {
    bar_ = AllocateHWnd([this](UINT msg, WPARAM, LPARAM) {
      if (msg == WM_QV_REMINDERSDUE) ++dueMessages;
      return LRESULT{0};
    });
    scanner.SetRemarks(&remarks);
    scanner.SetNotifyWindow(bar_);
    programme_.Serve(scanner.Data);
  }
  ~PlannerTest() override {
    scanner.PrepareShutdown();
    // Ended before the programme it reads from goes.
    scanner.Thread().WaitFor();
    DeallocateHWnd(bar_);
  }

  static TDateTime Today() { return std::floor(UserClockNow()); }

  TTVDat& Broadcast(std::int32_t Channel, TDateTime Start, const std::string& Title) {
    auto cast = std::make_unique<TTVDat>();
    cast->ChannelId = Channel;
    cast->Start = Start;
    cast->Stop = Start + 30 * Minute;
    cast->Title = Title;
    cast->CastId = (static_cast<std::int64_t>(std::floor(Start)) << 32) | static_cast<std::int64_t>(programme_.Casts.size() + 1);
    programme_.Casts.push_back(std::move(cast));
    return *programme_.Casts.back();
  }

  TFav& Favorite(const std::string& Text) {
    auto fav = MakeFavorite(Text);
    TFav& own = *fav;
    EXPECT_TRUE(remarks.AddFavorite(fav.release()));
    return own;
  }

  // One planning pass with its stale deletions for Day, as state 3 runs it.
  void PlanDay(TDateTime Day) {
    TScannerThread& thread = scanner.Thread();
    scanner.Data.RequestData(nullptr, Day, Day + 1);
    thread.ScanDate = std::floor(Day);
    thread.Now = UserClockNow();
    thread.PlanScanDate();
  }

  void DueCheck() {
    scanner.Thread().Now = UserClockNow();
    scanner.Thread().DueCheck();
    ProcessMessages();
  }

  TRemindScanner scanner{nullptr};
  int dueMessages = 0;

private:
  HWND bar_ = 0;
  TProgrammeSource programme_;
};

}  // namespace qv::test
