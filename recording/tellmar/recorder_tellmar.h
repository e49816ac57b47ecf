#pragma once
// TRecorderTellmar, the recorder kind "rct_tellmar" (ID 7): recordings are planned and deleted
// by starting the edition firm's recorder program (Tellvox) with "-add" or "-del" and the
// recording's times, channel and title. The program asks back with WM_COPYDATA messages from its
// window (class "TfrmEPGcontrol", title "Tellmar EPG"): they are queued on the main thread and
// worked off one per 50 ms.
//
// setup.xml (private node): "RecorderFile", the program's full path.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipc/remote_window.h"
#include "recording/recorders/recorder.h"

class QTimer;

namespace qv {

inline constexpr std::int32_t TellmarRecorderId = 7;
inline constexpr char TellmarWindowClass[] = "TfrmEPGcontrol";
inline constexpr char TellmarWindowTitle[] = "Tellmar EPG";
inline constexpr char TellmarRegistryValue[] = "RecorderTellmar";
inline constexpr char TellmarDefaultFile[] = "C:\\Programme\\Tellmar\\Tellmar One\\Tellvox.exe";
inline constexpr std::int32_t RecExternalProgramNotFound = 281005018;

// The program's arguments for a recording: Verb ("-add" or "-del"), start and stop as
// "dd.mm.yyyy hh:nn", the channel with seven digits and the title without its double quotes,
// in one pair of them.
std::string TellmarParameters(const std::string& Verb, const TSIFI& Item);

class TRecorderTellmar : public TRecorder {
public:
  // Interval of the queue timer, one message per step.
  static constexpr int QueueIntervalMs = 50;

  TRecorderTellmar();
  ~TRecorderTellmar() override;

  std::string RecorderFile() const;
  void SetRecorderFile(const std::string& File);

  std::int32_t Initialize() override;
  std::int32_t ReadPrivateSettings(TxmlParser& Document) override;
  std::int32_t WritePrivateSettings(TxmlParser& Document) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  // Takes WM_COPYDATA only from the program window's owner on the bus.
  void HandleMessage(TRecorderMessage& Message) override;
  std::int32_t ShowSetup() override;

  // The first queued message's action; the timer runs it, tests call it directly.
  void ProcessQueue();
  const std::vector<std::string>& Queue() const { return queue_; }

private:
  std::int32_t RunCall(const std::string& Verb, TSIFI& Item);
  void Answer(std::int32_t Code, const std::string& Text);
  void SendToProgram(std::int32_t Code, std::string Text);

  std::string recorderFile_;  // under the shared-lists guard: read on the task thread
  std::vector<std::string> queue_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace qv
