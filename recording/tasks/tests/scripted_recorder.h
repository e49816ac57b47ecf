#pragma once
// A recorder kind for tests: every slot the task thread calls answers from a script and notes
// the call, so that tests see what reached the recorder and in which order.
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_errors.h"

namespace qv::test {

class TScriptedRecorder : public TRecorder {
public:
  explicit TScriptedRecorder(std::int32_t Id = 0, std::string RecorderName = "Scripted") {
    RecorderID = Id;
    Name = std::move(RecorderName);
    FolderName = Name;
    CanAddRecord = CanDeleteRecord = CanEnumerate = true;
    InitDelay = 0;
    SyncAfterInit = false;
  }

  // Answers, used front to back; the last one stays for every later call.
  std::deque<std::int32_t> AddAnswers{0};
  std::deque<std::int32_t> DeleteAnswers{0};
  std::deque<std::int32_t> OtherAnswers{0};
  bool InitSucceeds = true;
  // What EnumerateItems hands out next, and how the read ends.
  std::vector<TSIFI> NextItems;
  enum TEnumerateEnd { ReadsAll, FailsWithCode, Throws, LeavesNoList };
  TEnumerateEnd EnumerateEnd = ReadsAll;

  std::vector<std::string> Calls() const {
    const std::lock_guard guard(lock_);
    return calls_;
  }
  int CountCalls(const std::string& Prefix) const {
    int count = 0;
    for (const std::string& call : Calls()) count += call.rfind(Prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  std::int32_t Initialize() override {
    Note("init");
    Initialized = InitSucceeds;
    return InitSucceeds ? 0 : RecUnknownError;
  }
  void Shutdown() override {
    Note("shutdown");
    Initialized = false;
  }
  std::int32_t AddRecord(TSIFI& Item) override {
    Note("add:" + Item.Title);
    Item.ExtRecID3 = "ext-" + Item.Title;
    return Next(AddAnswers);
  }
  std::int32_t DeleteRecord(TSIFI& Item) override {
    Note("delete:" + Item.Title);
    return Next(DeleteAnswers);
  }
  std::int32_t HandleRemindEvent(TSIFI& Item) override {
    Note("remind:" + Item.Title);
    return Next(OtherAnswers);
  }
  std::int32_t SwitchChannel(std::int32_t, std::int32_t Kanum, TSIFI&) override {
    Note("switch:" + std::to_string(Kanum));
    return Next(OtherAnswers);
  }
  std::int32_t EnumerateItems() override {
    Note("enumerate");
    auto items = std::vector<std::unique_ptr<TSIFI>>();
    for (const TSIFI& item : NextItems) {
      auto copy = std::make_unique<TSIFI>();
      *copy = item;
      items.push_back(std::move(copy));
    }
    Items = std::move(items);
    switch (EnumerateEnd) {
      case FailsWithCode:
        return RecUnknownError;
      case Throws:
        throw std::runtime_error("enumeration broke off");
      case LeavesNoList:
        Items.reset();
        return 0;
      case ReadsAll:
        break;
    }
    return 0;
  }
  bool CreateRecorderWindow() override {
    Note("window");
    return true;
  }
  void DestroyRecorderWindow() override { Note("nowindow"); }
  void HandleMessage(TRecorderMessage& Message) override {
    Note("message:" + std::to_string(Message.Msg));
    if (MessageResult != 0) Message.Result = MessageResult;
  }
  // The result the recorder sets on every message it gets; 0 leaves it alone.
  LRESULT MessageResult = 0;

private:
  void Note(const std::string& Call) {
    const std::lock_guard guard(lock_);
    calls_.push_back(Call);
  }
  static std::int32_t Next(std::deque<std::int32_t>& Answers) {
    const std::int32_t answer = Answers.front();
    if (Answers.size() > 1) Answers.pop_front();
    return answer;
  }

  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};

}  // namespace qv::test
