#pragma once
// TRecorderWendrake, the recorder kind "rct_wendrake" (ID 3): plans and deletes recordings of
// the TV-card software by starting its console recorder Tapewell, and reads the planned ones
// back from the software's scheduler object. channels.dat beside Tapewell turns the software's
// channels back into KANUMs. The scheduler's change event reaches the recorder through the
// manager's event sink (wendrake_event_sink.h) as a callback message.
//
// Threads: the task thread initialises, runs the commands, enumerates and shuts down, and holds
// its own apartment for the scheduler object meanwhile; the main thread takes the callback and
// the setup window. The Tapewell path and the last error text are read and written under the
// shared-lists lock.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/com/late_binding.h"
#include "recording/recorders/recorder.h"

namespace qv {

class TfrmWendrakeInterface;

inline constexpr std::int32_t WendrakeRecorderId = 3;
// WM_QV_RECORDERCALLBACK's lParam from the event sink: the scheduler's tasks changed.
inline constexpr LPARAM WendrakeRecordingsChanged = 1;

class TRecorderWendrake : public TRecorder {
public:
  static constexpr char TapewellFileName[] = "Tapewell.exe";
  static constexpr char SetupProgramFileName[] = "Setup4Quorvane.exe";
  // Own commands are followed by the scheduler's change event; those within this many seconds
  // are not synchronised again.
  static constexpr double OwnCallQuietSeconds = 4;

  TRecorderWendrake();
  ~TRecorderWendrake() override;

  void RequestSync() override;
  std::int32_t EnumerateItems() override;
  void Shutdown() override;
  std::int32_t Initialize() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  // Opens the one setup window without waiting; 0.
  std::int32_t ShowSetup() override;
  void HandleMessage(TRecorderMessage& Message) override;
  std::int32_t ReadPrivateSettings(TxmlParser& Document) override;
  std::int32_t WritePrivateSettings(TxmlParser& Document) override;

  // 0 when the Tapewell path, or else the one in the interface folder, names a file (the path
  // then is that one); 281005020 with the reason in LastErrorText otherwise.
  std::int32_t FindTapewell();
  // The KANUM of a scheduler task's device type and channel by channels.dat, 0 for none.
  std::int32_t LookupKanum(std::int32_t DeviceType, std::int32_t ChannelId);

  std::string TapewellPath() const;
  void SetTapewellPath(const std::string& Path);
  std::string DefaultTapewellPath() const;
  // The folder of the Tapewell path, with a trailing delimiter.
  std::string TapewellFolder() const;
  std::string ErrorText() const;
  void SetErrorText(const std::string& Text);
  bool Ready() const { return ready_; }
  // Called by the setup window's button: starts the channel set-up program beside Tapewell.
  // 0, or 281003102 with the reason noted and in ErrorText.
  std::int32_t StartChannelSetup();

  // The clock of the own-command check, the time of the last add or delete.
  TDateTime LastCallTime() const { return lastCallTime_; }
  void SetLastCallTime(TDateTime Time) { lastCallTime_ = Time; }

private:
  std::int32_t RunTapewell(TSIFI& Item, bool Add);
  void LoadChannelsFile();
  void CloseScheduler();

  std::string tapewellPath_;
  TAutoObject scheduler_;
  bool ownApartment_ = false;
  std::atomic<TDateTime> lastCallTime_ = 0;
  std::atomic<std::int32_t> resultCode_ = 0;  // also set by the setup window's check
  std::atomic<bool> ready_ = false;
  std::optional<std::vector<std::string>> channelTable_;
  QPointer<TfrmWendrakeInterface> setupWindow_;
};

}  // namespace qv
