#pragma once
// A heartbeat on a clock the test moves: wall time and tick count advance together from a boot
// time the test chooses, and the services record what the heartbeat asked of them.
#include "foundation/settings/user.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "shell/heartbeat/heartbeat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class TTestClock {
public:
  // The process starts secondsAfterBoot after the machine did.
  explicit TTestClock(double secondsAfterBoot)
      : tick_(static_cast<std::int64_t>(secondsAfterBoot * 1000)),
        override_({[this] { return wall_; }, [this] { return tick_; }}) {}
  void Advance(double seconds) {
    const auto ms = static_cast<std::int64_t>(seconds * 1000);
    wall_ += ms;
    tick_ += ms;
  }
  void SetTick(std::int64_t tick) { tick_ = tick; }
  std::int64_t Tick() const { return tick_; }

private:
  std::int64_t wall_ = 1'765'800'000'000;  // 15.12.2026
  std::int64_t tick_;
  ScopedClockOverride override_;
};

struct TRecordingHeartbeatServices : THeartbeatServices {
  TUser* Settings() override { return settings; }
  bool DownloadWindowExists() override { return downloadWindow; }
  bool DialUpConnectionActive() override {
    calls.push_back("dial-up refresh");
    return dialUpActive;
  }
  std::size_t FilesToReject() override { return filesToReject; }
  void RejectOldFiles() override {
    calls.push_back("reject");
    filesToReject = 0;
  }
  bool PlannerStarted() override { return plannerStarted; }
  void StartPlanner() override {
    calls.push_back("start planner");
    plannerStarted = true;
  }
  bool ModalDialogOpen() override { return modalOverride ? *modalOverride : THeartbeatServices::ModalDialogOpen(); }
  void ReloadChannelData() override { calls.push_back("reload"); }

  TUser* settings = nullptr;
  bool downloadWindow = false;
  bool dialUpActive = false;
  std::size_t filesToReject = 0;
  bool plannerStarted = false;
  std::unique_ptr<bool> modalOverride;
  std::vector<std::string> calls;
};

// Receives the heartbeat's posts to the start window.
class TStartWindowProbe {
public:
  TStartWindowProbe()
      : handle(AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
          if (msg == WM_QV_STARTDOWNLOAD) downloads.push_back({wParam, lParam});
          return LRESULT{0};
        })) {}
  ~TStartWindowProbe() { DeallocateHWnd(handle); }
  struct TDownload {
    WPARAM wParam;
    LPARAM lParam;
  };
  const HWND handle;
  std::vector<TDownload> downloads;
};

}  // namespace qv
