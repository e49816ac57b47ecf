/*
 * Records the cache's calls in public counters and flags that a test can inspect, with two
 * optional hooks for running test code in the middle of a call.
 */
#pragma once
// A cache client that does what a broadcast data base in cache mode does for the cache, and
// counts what the cache made it do.
#include "foundation/tvd_socket_client.h"
#include "platform/core/program_messages.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace qv::test {

class TFakeClient : public TVDSocketClient {
public:
  TFakeClient() { Name = "client"; }

  bool InUpdate() const override { return inUpdate; }
  void NotifyCleared() override {
    ++cleared;
    SendToWindows(WM_QV_TVDCLEARED, WPARAM(-1), -1);
  }
  void BeginUpdate() override {
    inUpdate = true;
    ++begun;
  }
  // The flag and count change before the hook runs, so the hook already sees InUpdate as false.
  bool EndUpdate() override {
    inUpdate = false;
    ++ended;
    if (OnEndUpdate) OnEndUpdate();
    return true;
  }
  // Keeps raw pointers; the list's owner must keep the records alive while Records refers to them.
  void AppendList(const std::vector<std::unique_ptr<TTVDat>>& list) override {
    for (const auto& dat : list) Records.push_back(dat.get());
  }
  void Changed() override { ++changes; }
  // Also counts as a clear, through NotifyCleared. The sort then groups records by channel, in
  // order of start time.
  void CompleteEndTimes() override {
    NotifyCleared();
    std::sort(Records.begin(), Records.end(), [](const TTVDat* a, const TTVDat* b) {
      return a->ChannelId != b->ChannelId ? a->ChannelId < b->ChannelId : a->Start < b->Start;
    });
  }
  void DoSourceChanged() override {
    ++sourceChanged;
    if (OnSourceChanged) OnSourceChanged();
  }
  void ConnectSocket() override { connected = true; }
  void DisconnectSocket() override {
    connected = false;
    Records.clear();
    PendingFiles.clear();
    LoadedFiles.clear();
  }
  std::string ClassName() const override { return "TFakeClient"; }

  std::function<void()> OnEndUpdate;
  std::function<void()> OnSourceChanged;
  // Atomic, so another thread may poll InUpdate during an update.
  std::atomic<bool> inUpdate = false;
  bool connected = false;
  int cleared = 0, begun = 0, ended = 0, changes = 0, sourceChanged = 0;
};

}  // namespace qv::test
