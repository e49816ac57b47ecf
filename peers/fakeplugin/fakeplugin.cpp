// A recorder plug-in for the tests: every export of the plug-in interface (fewer when built
// with FAKE_NO_EXPORTS, FAKE_NO_DELETE, FAKE_NO_DETAILS, FAKE_NO_LIST or FAKE_NO_LIST2), scripted results, a
// log of the calls it got, and the memory rules of the interface taken literally: whatever it
// handed out is overwritten and freed at the next call, so a host that reads it later reads
// freed memory. The FakeControl functions are for the tests only.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "recording/recorders/recorder_plugin_api.h"

// C linkage keeps the names unmangled so that a host can look them up; default visibility exports
// them even from a build that hides its symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The atomics need no `lock`, so a test can read them or change a setting while a slow call holds
// it.
struct TState {
  std::mutex lock;
  std::string calls;
  std::map<std::string, int32_t> results;
  // GetQualityLevels takes the position in this list, not the id, and reports position 2 as the
  // default, so reordering the entries changes the default.
  std::vector<std::pair<int32_t, std::string>> qualityLevels{{1, "Hoch"}, {0, ""}, {2, "Normal"}};
  // HandOut makes these with new char[], while the blocks below come from ::operator new; each
  // kind needs its own release, hence two lists.
  std::vector<char*> handedOut;
  std::vector<void*> handedOutBlocks;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> delayMs{0};
  uint32_t window = 0;
  uint32_t message = 0;
  int32_t recorderId = 0;
  std::atomic<bool> connected{true};
  std::atomic<bool> endless{false};
};

TState& State() {
  static TState state;
  return state;
}

// Every export starts here: it frees what the previous call handed out and logs the call.
class TCall {
public:
  // The argument is built before this body runs, so a record handed out by the previous call can
  // still be read for the log line and is freed only afterwards.
  explicit TCall(const std::string& line) {
    TState& s = State();
    // Counted before the lock is taken: a second thread arriving while the first is inside raises
    // `overlaps` at once, though it may then have to wait.
    if (s.inside.fetch_add(1) > 0) s.overlaps.fetch_add(1);
    std::lock_guard guard(s.lock);
    for (char* text : s.handedOut) {
      std::memset(text, 'X', std::strlen(text));
      delete[] text;
    }
    s.handedOut.clear();
    for (void* block : s.handedOutBlocks) ::operator delete(block);
    s.handedOutBlocks.clear();
    s.calls += line + "\n";
    // The sleep holds the lock, so FakeControlReset, FakeControlSetResult and FakeControlCalls
    // wait for a slow call, while FakeControlInside and FakeControlOverlaps answer during it.
    if (s.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.delayMs));
  }
  // `inside` falls when the object dies, so it has to be a named local of the call; a temporary
  // would end at once.
  ~TCall() { State().inside.fetch_sub(1); }
};

#ifndef FAKE_NO_EXPORTS
// Must come after the TCall of the same export, which would otherwise free the new copy. The
// pointer then holds until the next export begins.
char* HandOut(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  State().handedOut.push_back(copy);
  return copy;
}

// An export without a scripted result answers 0; find keeps the lookup from adding an entry.
int32_t Result(const char* name) {
  const auto found = State().results.find(name);
  return found == State().results.end() ? 0 : found->second;
}

// A std::string must not be built from a null pointer, so null gets a marker that also differs
// from an empty text.
std::string Text(const char* text) { return text ? text : "(null)"; }

// Fields not set here end up zero or null, and pointers already in the record are dropped without
// being freed. Number 7 gives the title "Aufnahme 7", channel id 1000007, position text "7",
// ExtRecID1 507 and ExtRecID3 "job-7".
void FillRecord(DllSIFI& record, int number) {
  std::memset(&record, 0, sizeof record);
  record.Title = HandOut("Aufnahme " + std::to_string(number));
  record.ChID = 1000000 + number;
  record.ChannelPos = number;
  record.ChannelPos2 = HandOut(std::to_string(number));
  std::strcpy(record.UTCTimeStart, "20261215 20150000");
  std::strcpy(record.UTCTimeEnd, "20261215 21450000");
  record.ExtRecID1 = 500 + number;
  record.ExtRecID3 = HandOut("job-" + std::to_string(number));
}

// The time text, or "zero" when all its bytes are.
std::string TimeText(const char (&text)[QV_TIME_TEXT_SIZE]) {
  // The whole array counts, not just its first byte: a leading zero with other bytes behind it
  // yields an empty text, not "zero". strnlen stays inside the array when there is no terminator.
  for (char c : text) {
    if (c != 0) return std::string(text, strnlen(text, QV_TIME_TEXT_SIZE));
  }
  return "zero";
}

std::string ItemLine(const char* name, const DllSIFI* item) {
  return std::string(name) + " " + Text(item->Title) + " ch " + std::to_string(item->ChID) +
         " pos " + Text(item->ChannelPos2) + " utc " + TimeText(item->UTCTimeStart) + "-" +
         TimeText(item->UTCTimeEnd) +
         " dur " + std::to_string(item->Duration) + " ext " + std::to_string(item->ExtRecID1);
}

// The plug-in's answer to a planning call: its own ids and texts in the record.
int32_t Plan(const char* name, DllSIFI* item) {
  TCall call(ItemLine(name, item));
  // The record is filled whatever Result returns, so a scripted failure still comes with ids and
  // texts.
  item->Value1 = 11;
  item->QualityLevel1 = 2;
  item->Value2 = 22;
  item->ExtRecID1 = 4711;
  item->ExtRecID2 = 4712;
  item->ExtRecID3 = HandOut("job-4713");
  item->Text1 = HandOut("geplant");
  return Result(name);
}
#endif

}  // namespace

// The test's side.
FAKE_EXPORT void FakeControlReset() {
  // The window, message, recorder id and the position of EnumerateItems are kept, and memory
  // already handed out lives on until the next export.
  TState& s = State();
  std::lock_guard guard(s.lock);
  s.calls.clear();
  s.results.clear();
  s.overlaps = 0;
  s.delayMs = 0;
  s.connected = true;
  s.endless = false;
}
// The name must match the one the export passes to Result. Exports that return a fixed 0, such as
// SendRecordItem or GetRecorderConnectStatus, ignore a script.
FAKE_EXPORT void FakeControlSetResult(const char* name, int32_t code) {
  std::lock_guard guard(State().lock);
  State().results[name] = code;
}
FAKE_EXPORT void FakeControlSetDelay(int milliseconds) { State().delayMs = milliseconds; }
FAKE_EXPORT void FakeControlSetConnected(int connected) { State().connected = connected != 0; }
// EnumerateItems never says "no more items".
FAKE_EXPORT void FakeControlSetEndless(int endless) { State().endless = endless != 0; }
FAKE_EXPORT int FakeControlOverlaps() { return State().overlaps; }
// How many calls are inside the plug-in now (without waiting for a slow one).
FAKE_EXPORT int FakeControlInside() { return State().inside; }
// Copies the call log into the caller's buffer.
FAKE_EXPORT void FakeControlCalls(char* buffer, size_t size) {
  std::lock_guard guard(State().lock);
  // `size` must be at least 1. A log longer than size - 1 characters is cut at the end, so the
  // earliest calls are kept.
  std::strncpy(buffer, State().calls.c_str(), size - 1);
  buffer[size - 1] = 0;
}
// Posts a callback of that kind from a thread of the plug-in's own.
FAKE_EXPORT void FakeControlPostCallback(int32_t kind) {
  // The join lets this return only after the posting is done, though on another thread than the
  // caller's. Window and message come from the latest GetCallbackInit or GetCallbackInit2, the id
  // from the latest RecorderInterfaceInitiating2.
  std::thread([kind] {
    QvPostMessage(State().window, State().message, static_cast<uintptr_t>(State().recorderId),
                  kind);
  }).join();
}

#ifndef FAKE_NO_EXPORTS
FAKE_EXPORT int32_t RecordExternalItem(DllSIFI* item) { return Plan("RecordExternalItem", item); }
#ifndef FAKE_NO_DELETE
FAKE_EXPORT int32_t DeleteExternalItem(DllSIFI* item) { return Plan("DeleteExternalItem", item); }
#endif
FAKE_EXPORT int32_t SendRecordItem(DllSIFI* item) {
  TCall call("SendRecordItem");
  FillRecord(*item, 7);
  return 0;
}
FAKE_EXPORT int32_t SendDeleteItem(DllSIFI* item) {
  TCall call("SendDeleteItem");
  FillRecord(*item, 8);
  return 0;
}
FAKE_EXPORT int32_t EnumerateItems(DllSIFI* item) {
  // The position outlives the call. With `endless` off, calls from a fresh start give record 1,
  // record 2, then the code with the record untouched and the position back at 0, so the fourth
  // call gives record 1 again. With `endless` on, the third gives record 3.
  static int next = 0;
  TCall call("EnumerateItems");
  if (next == 2 && !State().endless) {
    next = 0;
    return 281005012;
  }
  FillRecord(*item, ++next);
  return 0;
}
#ifndef FAKE_NO_LIST
FAKE_EXPORT int32_t EnumerateItemList(uint32_t* count, DllSIFI*** list) {
  TCall call("EnumerateItemList");
  // One block holds the pointers, the other the records they point to. Raw memory is enough
  // because FillRecord clears each record before setting it.
  auto** pointers = static_cast<DllSIFI**>(::operator new(2 * sizeof(DllSIFI*)));
  auto* records = static_cast<DllSIFI*>(::operator new(2 * sizeof(DllSIFI)));
  State().handedOutBlocks.push_back(pointers);
  State().handedOutBlocks.push_back(records);
  for (int i = 0; i < 2; ++i) {
    FillRecord(records[i], i + 1);
    pointers[i] = &records[i];
  }
  *count = 2;
  *list = pointers;
  return Result("EnumerateItemList");
}
#endif
#ifndef FAKE_NO_LIST2
FAKE_EXPORT int32_t EnumerateItemList2(uint32_t* count, DllSIFI** list) {
  TCall call("EnumerateItemList2");
  // Here the records lie in one array without a pointer array. There are three, not two, so the
  // count tells a test which of the two list exports the host used.
  auto* records = static_cast<DllSIFI*>(::operator new(3 * sizeof(DllSIFI)));
  State().handedOutBlocks.push_back(records);
  for (int i = 0; i < 3; ++i) FillRecord(records[i], i + 1);
  *count = 3;
  *list = records;
  return Result("EnumerateItemList2");
}
#endif
FAKE_EXPORT int32_t HandleRemindEvent(DllSIFI* item) { return Plan("HandleRemindEvent", item); }
FAKE_EXPORT int32_t RecorderInterfaceInitiating(int32_t recorderID) {
  TCall call("RecorderInterfaceInitiating " + std::to_string(recorderID));
  return Result("RecorderInterfaceInitiating");
}
FAKE_EXPORT int32_t RecorderInterfaceInitiating2(int32_t recorderID, const char* folder) {
  TCall call("RecorderInterfaceInitiating2 " + std::to_string(recorderID) + " " + Text(folder));
  // FakeControlPostCallback sends this id; RecorderInterfaceInitiating only logs the one it gets.
  State().recorderId = recorderID;
  return Result("RecorderInterfaceInitiating2");
}
FAKE_EXPORT int32_t RecorderInterfaceShutingDown() {
  TCall call("RecorderInterfaceShutingDown");
  return 0;
}
FAKE_EXPORT int32_t CallSetup() {
  TCall call("CallSetup");
  return Result("CallSetup");
}
FAKE_EXPORT void CreateRecorderWindow() { TCall call("CreateRecorderWindow"); }
FAKE_EXPORT void DestroyRecorderWindow() { TCall call("DestroyRecorderWindow"); }
#ifndef FAKE_NO_DETAILS
FAKE_EXPORT void GetInterfaceDetails(const char* programVersion, int32_t interfaceVersion,
                                     const char** name, const char** version,
                                     const char** description, const char** vendorURL,
                                     QvBool8* supportsSync, QvBool8* supportsSelectable,
                                     QvBool8* supportsSyncOther, QvBool8* staysAlwaysPresent) {
  TCall call("GetInterfaceDetails " + Text(programVersion) + " " +
             std::to_string(interfaceVersion));
  *name = HandOut("Fake-Rekorder \xE4");  // "ä" in the code page
  *version = HandOut("1.2");
  *description = nullptr;
  *vendorURL = HandOut("https://example.invalid/");
  *supportsSync = 1;
  *supportsSelectable = 0;
  *supportsSyncOther = 1;
  *staysAlwaysPresent = 1;
}
#endif
FAKE_EXPORT int32_t GetCallbackInit(uint32_t window, uint32_t message) {
  TCall call("GetCallbackInit " + std::to_string(message));
  State().window = window;
  State().message = message;
  return 0;
}
FAKE_EXPORT int32_t GetCallbackInit2(uint32_t window, uint32_t message) {
  TCall call("GetCallbackInit2 " + std::to_string(message));
  State().window = window;
  State().message = message;
  return 0;
}
FAKE_EXPORT int32_t PlaceLastErrorCode(int32_t code) {
  TCall call("PlaceLastErrorCode " + std::to_string(code));
  return 0;
}
FAKE_EXPORT void GetChannelInformation(int32_t channelID, int32_t kanum, const char* shortName,
                                       const char* longName) {
  TCall call("GetChannelInformation " + std::to_string(channelID) + " " + std::to_string(kanum) +
             " " + Text(shortName) + " " + Text(longName));
}
FAKE_EXPORT void GetChannelInformationEx(int32_t channelID, int32_t kanum, const char* shortName,
                                         const char* longName, double channelPos) {
  TCall call("GetChannelInformationEx " + std::to_string(channelID) + " " +
             std::to_string(kanum) + " " + Text(shortName) + " " + Text(longName) + " " +
             std::to_string(channelPos));
}
FAKE_EXPORT void GetQualityLevels(int32_t index, int32_t* qualityID, const char** text,
                                  QvBool8* isDefault) {
  TCall call("GetQualityLevels " + std::to_string(index));
  const auto& levels = State().qualityLevels;
  // Out of range, only the id is set; the text and the default flag keep what the caller had
  // there. Index 1 gives id 0 with an empty but non-null text, index 3 gives -1.
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) {
    *qualityID = -1;
    return;
  }
  *qualityID = levels[static_cast<size_t>(index)].first;
  *text = HandOut(levels[static_cast<size_t>(index)].second);
  *isDefault = index == 2 ? 1 : 0;
}
FAKE_EXPORT int32_t GetRecorderConnectStatus(QvBool8* connected) {
  // The call returns 0 when disconnected too; only the flag tells the difference.
  TCall call("GetRecorderConnectStatus");
  *connected = State().connected ? 1 : 0;
  return 0;
}
FAKE_EXPORT int32_t SwitchChannel(int32_t channelID, int32_t kanum, double channelPos) {
  TCall call("SwitchChannel " + std::to_string(channelID) + " " + std::to_string(kanum) + " " +
             std::to_string(channelPos));
  return Result("SwitchChannel");
}
FAKE_EXPORT int32_t GetCustomTVChannelList(DllChnMapTable** table, uint32_t* count) {
  TCall call("GetCustomTVChannelList");
  auto* entries = static_cast<DllChnMapTable*>(::operator new(2 * sizeof(DllChnMapTable)));
  State().handedOutBlocks.push_back(entries);
  std::memset(entries, 0, 2 * sizeof(DllChnMapTable));
  entries[0] = {3.5, HandOut("S03"), HandOut("ZDF"), HandOut("ZDF HD"), HandOut("DVB-S"), 1, 0};
  // The empty texts are real one-byte copies, not null.
  entries[1] = {7.0, HandOut("7"), HandOut(""), HandOut("Arte"), HandOut(""), 2, 0};
  *table = entries;
  *count = 2;
  return 0;
}
FAKE_EXPORT int32_t PersonalFolderName(const char* folder) {
  TCall call("PersonalFolderName " + Text(folder));
  return Result("PersonalFolderName");
}
#endif
