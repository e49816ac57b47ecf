/*
 * Stands in for the start window: it opens a message window whose handler stores what arrives, and
 * the interface's calls leave counts, flags and lists for a test to read after the start has run.
 */
#pragma once
// The start window as the sequence sees it, recording what it is asked to do.
#include <string>
#include <utility>
#include <vector>

#include "shell/sequence/start_host.h"

namespace qv {

class TFakeStartHost : public IStartHost {
public:
  struct TMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };

  TFakeStartHost() {
    // The member lists are built before this body runs, so an early message already finds its
    // list.
    handle_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      messages.push_back({msg, w, l});
      return 0;
    });
  }
  ~TFakeStartHost() override { DeallocateHWnd(handle_); }

  HWND Handle() const override { return handle_; }
  void ShowProgress(int Percent, const std::string& Text) override { progress.emplace_back(Percent, Text); }
  void ShowStartWindow() override { ++shown; }
  void HideStartWindow() override { ++hidden; }
  void ShowStepMark(TStepMark Mark) override { marks.push_back(Mark); }
  void WaitInTray() override { waitingInTray = true; }
  void StartHeartbeat() override { heartbeat = true; }
  TWelcomeResult RunWelcome(std::int32_t PostalCode) override {
    welcomePostalCode = PostalCode;
    ++welcomes;
    return welcome;
  }

  std::vector<std::pair<int, std::string>> progress;
  std::vector<TStepMark> marks;
  std::vector<TMessage> messages;
  int shown = 0, hidden = 0, welcomes = 0;
  // -1 tells a welcome that was not asked for from one asked for with postal code 0.
  std::int32_t welcomePostalCode = -1;
  bool waitingInTray = false, heartbeat = false;
  // RunWelcome hands this back; left at its defaults it acts as a cancelled welcome.
  TWelcomeResult welcome;

private:
  HWND handle_ = 0;
};

}  // namespace qv
