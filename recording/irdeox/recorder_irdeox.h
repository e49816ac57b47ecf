#pragma once
// TRecorderIRdeoVCR, the recorder kind "rct_IRdeoX" (ID 4): recordings go to the video-recorder
// program IRdeoX as numbered WM_COPYDATA commands with an item text, sent to its main window
// (class "TFormIRMain", title "IRdeoX"); IRdeoX answers with numbered commands to the start
// window, which routes them here. A command counts only when it comes from the bus connection
// that owns the IRdeoX window: another program cannot speak in its name. A recording IRdeoX
// reports that cannot be a broadcast (no start, a stop before it) is refused with its error.
//
// Threads: the task thread calls Initialize, Shutdown, EnumerateItems, AddRecord, DeleteRecord
// and SwitchChannel, the main thread HandleMessage and the setup window. Sends of the task
// thread wait for the answer; what the main thread sends goes through the outbox, since IRdeoX
// may wait for the main thread's answer inside its own send. The window found last is guarded
// by its own lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ipc/remote_window.h"
#include "recording/irdeox/command_outbox.h"
#include "recording/recorders/recorder.h"

namespace qv {

inline constexpr std::int32_t IRdeoRecorderId = 4;
inline constexpr char IRdeoWindowClass[] = "TFormIRMain";
inline constexpr char IRdeoWindowTitle[] = "IRdeoX";
inline constexpr std::int32_t RecCallRefused = 281003004;
inline constexpr std::int32_t RecClientNotFound = 281003103;

class TRecorderIRdeoVCR : public TRecorder {
public:
  TRecorderIRdeoVCR();
  ~TRecorderIRdeoVCR() override;

  std::int32_t Initialize() override;
  void Shutdown() override;
  std::int32_t EnumerateItems() override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t SwitchChannel(std::int32_t ChannelId, std::int32_t Kanum, TSIFI& Item) override;
  void HandleMessage(TRecorderMessage& Message) override;
  void RequestApplyItems() override;
  std::int32_t ShowSetup() override;

  // What IRdeoX's command asks for; true when it was taken.
  bool HandleReply(std::int32_t Command, const std::string& Text);
  // IRdeoX's answer to the command; 0 without its window or when it did not take it.
  std::int32_t SendCommand(std::int32_t Command, std::string Text);
  void FindClientWindow();
  bool HasClientWindow() const;

  std::atomic<bool> ClientFound = false;
  std::string ClientVersion = "2";  // main thread
  std::atomic<bool> NoticeShown = false;

private:
  std::optional<TRemoteWindow> ClientWindow() const;
  void SetClientWindow(std::optional<TRemoteWindow> Window);
  std::int32_t SendItem(std::int32_t Command, TSIFI& Item);
  void ShowNotFoundNotice();
  // A recording or deletion IRdeoX reports; false when refused.
  bool TakeItemRequest(std::int32_t Command, const std::string& Text);

  mutable std::mutex windowLock_;
  std::optional<TRemoteWindow> clientWindow_;
  // Last: it ends, sending what is queued, while the window is still known.
  TCommandOutbox outbox_{[this](std::int32_t Command, const std::string& Text) { SendCommand(Command, Text); }};
};

}  // namespace qv
