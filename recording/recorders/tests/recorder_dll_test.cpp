/*
 * Tests the recorder that drives a plug-in library, using fake plug-ins that log each call they
 * get. A test opens the same library through FakePlugin, which clears the log and sets results,
 * delays or callbacks, and then lets the recorder work and compares the log with the recorder's
 * state. Messages from the plug-in land in a window of the fixture and are passed on by hand. The
 * last fixture runs the same recorder through the task thread instead.
 */
#include "recording/recorders/recorder_dll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <algorithm>
#include <atomic>
#include <chrono>

#include "foundation/time/date_time_utils.h"
#include "platform/core/library.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/recorders/dll_record.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/tasks/tests/task_thread_fixture.h"

namespace qv {
namespace {

// The answer expected when the plug-in lacks the export behind a call, and also from some calls
// when no library is loaded.
constexpr std::int32_t FunctionNotFound = 281005102;

// The test's handle on a fake plug-in: the same library the recorder loads.
class FakePlugin {
public:
  // The library's state is shared by everyone in the process who has it open, so the log and
  // settings of an earlier test are cleared here. Create this before the recorder whose calls are
  // to be checked.
  explicit FakePlugin(const std::string& file)
      : library_(TLibrary::Load(std::string(QV_FAKEPLUGIN_DIR) + "/" + file)) {
    if (auto reset = library_->Bind<void()>("FakeControlReset")) reset();
  }
  // Returns the log so far, one call per line. The buffer holds 65536 bytes and is cut at the
  // first zero byte.
  std::string Calls() const {
    std::string buffer(1 << 16, '\0');
    library_->Bind<void(char*, size_t)>("FakeControlCalls")(buffer.data(), buffer.size());
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
  }
  // From now on the named export returns this code, until another is set.
  void SetResult(const char* name, std::int32_t code) const {
    library_->Bind<void(const char*, std::int32_t)>("FakeControlSetResult")(name, code);
  }
  // Makes calls in the plug-in last longer, so that two threads would really meet there if nothing
  // kept them apart.
  void SetDelay(int ms) const { library_->Bind<void(int)>("FakeControlSetDelay")(ms); }
  int Overlaps() const { return library_->Bind<int()>("FakeControlOverlaps")(); }
  void SetEndless(bool endless) const { library_->Bind<void(int)>("FakeControlSetEndless")(endless ? 1 : 0); }
  void PostCallback(std::int32_t kind) const {
    library_->Bind<void(std::int32_t)>("FakeControlPostCallback")(kind);
  }

private:
  std::unique_ptr<TLibrary> library_;
};

struct Posted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// Gives each test a settings folder and a window that only collects messages. The window goes
// first at the end, while the list it writes to still exists.
class RecorderDllTest : public ::testing::Test {
protected:
  RecorderDllTest() {
    window_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) {
      posted_.push_back({msg, w, l});
      return LRESULT{0};
    });
  }
  ~RecorderDllTest() override { DeallocateHWnd(window_); }

  // Returns a recorder that is set up but not initialised, so a test can still change it. Its id
  // 12 and version 4.21 turn up again in the log and in messages.
  std::unique_ptr<TRecorderDLL> Recorder(const std::string& file) {
    auto recorder = std::make_unique<TRecorderDLL>();
    recorder->RecorderID = 12;
    recorder->InterfaceFolder = QV_FAKEPLUGIN_DIR;
    recorder->DllName = file;
    recorder->SettingsFolder = folder_.Path() + "/Interfaces/Fake";
    recorder->NotifyWindow = window_;
    recorder->ProgramVersion = "4.21";
    return recorder;
  }
  // A recording from 21:15 to 22:45 local time, which is 20:15 to 21:45 UTC; the log shows the UTC
  // times and a length of 90 minutes.
  static TSIFI Item(const std::string& title) {
    TSIFI item;
    item.Title = title;
    item.ChID = 4711;
    item.TimeStart = EncodeDate(2026, 12, 15) + EncodeTime(21, 15, 0, 0);
    item.TimeEnd = item.TimeStart + EncodeTime(1, 30, 0, 0);
    item.UTCTimeStart = EncodeDate(2026, 12, 15) + EncodeTime(20, 15, 0, 0);
    item.UTCTimeEnd = item.UTCTimeStart + EncodeTime(1, 30, 0, 0);
    return item;
  }

  TempFolder folder_;
  HWND window_ = 0;
  std::vector<Posted> posted_;
};

TEST_F(RecorderDllTest, APluginWithoutExportsInitialisesAndCanDoNothing) {
  auto recorder = Recorder("fakeplugin_none.so");
  // Every export is optional: a library with none still initialises, and the capabilities simply
  // stay off.
  EXPECT_EQ(recorder->Initialize(), 0);
  EXPECT_TRUE(recorder->Initialized);
  EXPECT_FALSE(recorder->CanAddRecord || recorder->CanDeleteRecord || recorder->CanEnumerate ||
               recorder->HasSetupDialog || recorder->HasQualityLevels ||
               recorder->CanSwitchChannel || recorder->CanHandleRemind());
  TSIFI item = Item("Tatort");
  EXPECT_EQ(recorder->AddRecord(item), FunctionNotFound);
  EXPECT_EQ(recorder->DeleteRecord(item), FunctionNotFound);
  EXPECT_EQ(recorder->HandleRemindEvent(item), FunctionNotFound);
  EXPECT_EQ(recorder->ShowSetup(), FunctionNotFound);
  EXPECT_EQ(recorder->EnumerateItems(), FunctionNotFound);
  EXPECT_EQ(recorder->SwitchChannel(4711, 0, item), FunctionNotFound);
  EXPECT_FALSE(recorder->QualityLevels);
}

TEST_F(RecorderDllTest, AMissingOrBrokenLibraryFailsAndIsNeverCalled) {
  auto missing = Recorder("nosuchplugin.so");
  EXPECT_EQ(missing->Initialize(), 281005100);
  EXPECT_FALSE(missing->Initialized);
  EXPECT_FALSE(missing->Loaded());
  TSIFI item = Item("Tatort");
  EXPECT_EQ(missing->AddRecord(item), FunctionNotFound);
  // On a recorder that failed to initialise, SwitchChannel gives another code than on an
  // initialised one without the export.
  EXPECT_EQ(missing->SwitchChannel(4711, 0, item), 281003002);
  EXPECT_EQ(missing->ShowSetup(), FunctionNotFound);

  // The file exists but cannot be loaded, which has to give a different code than a missing one.
  std::ofstream(folder_.Path() + "/broken.so") << "not a library";
  auto broken = Recorder("broken.so");
  broken->InterfaceFolder = folder_.Path() + "/";
  EXPECT_EQ(broken->Initialize(), 281005101);
  EXPECT_EQ(broken->PendingErrors.back().Text, "DLL: Error initiating");
}

TEST_F(RecorderDllTest, InitialisationBindsTakesDetailsAndQualityLevels) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  EXPECT_EQ(recorder->Initialize(), 0);
  EXPECT_TRUE(recorder->Initialized);
  const std::string folder = recorder->SettingsFolder;
  // Comparing the whole log fixes the order of the calls and shows that there are no others.
  // Quality levels are asked for with the indexes 0 to 3, though only two are kept.
  EXPECT_EQ(plugin.Calls(), "RecorderInterfaceInitiating2 12 " + folder +
                                "\nPersonalFolderName " + folder +
                                "\nGetInterfaceDetails 4.21 1\nGetCallbackInit 1056\n"
                                "GetCallbackInit2 1056\nGetQualityLevels 0\nGetQualityLevels 1\n"
                                "GetQualityLevels 2\nGetQualityLevels 3\n"
                                "GetRecorderConnectStatus\n");
  EXPECT_EQ(recorder->Name, "Fake-Rekorder \xC3\xA4");
  EXPECT_EQ(recorder->Version, "1.2");
  EXPECT_EQ(recorder->Description, "");
  EXPECT_EQ(recorder->VendorUrl, "https://example.invalid/");
  EXPECT_TRUE(recorder->CanAddRecord && recorder->CanDeleteRecord && recorder->HasSetupDialog &&
              recorder->HasQualityLevels && recorder->CanSwitchChannel &&
              recorder->CanHandleRemind());
  EXPECT_TRUE(recorder->CanEnumerate);
  // Turned off by the interface details; the plug-in without details, tested further down, leaves
  // it on.
  EXPECT_FALSE(recorder->SupportsSelectable);
  EXPECT_TRUE(recorder->SupportsSyncToOther);
  EXPECT_TRUE(recorder->DeleteMissingOnSync);
  EXPECT_TRUE(recorder->SyncAfterInit);
  ASSERT_TRUE(recorder->QualityLevels);
  ASSERT_EQ(recorder->QualityLevels->size(), 2u);  // the empty text is skipped
  EXPECT_EQ((*recorder->QualityLevels)[0].Text, "Hoch");
  EXPECT_EQ((*recorder->QualityLevels)[1].Id, 2);
  EXPECT_TRUE((*recorder->QualityLevels)[1].IsDefault);
  // PendingErrors also carries plain notices such as this one, not just failures.
  EXPECT_EQ(recorder->PendingErrors[0].Text, "Fake-Rekorder \xC3\xA4: interface initiated");

  auto named = Recorder("fakeplugin.so");
  named->Name = "Mein Rekorder";
  named->Named = true;
  // The plug-in refuses to start: its code comes back unchanged from Initialize, and the name
  // given beforehand stays.
  plugin.SetResult("RecorderInterfaceInitiating2", 281005006);
  EXPECT_EQ(named->Initialize(), 281005006);
  EXPECT_FALSE(named->Initialized);
  EXPECT_EQ(named->Name, "Mein Rekorder");
}

TEST_F(RecorderDllTest, ItemsTravelCleanedAndTheAnswersComeBack) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  TSIFI item = Item("Tom's A&B [Teil 2]");
  EXPECT_EQ(recorder->AddRecord(item), 0);
  // The item itself is changed. The apostrophe, the ampersand and the closing bracket each leave a
  // blank, while the blank and the opening bracket together leave just one.
  EXPECT_EQ(item.Title, "Tom s A B Teil 2 ");
  EXPECT_EQ(item.ExtRecID1, 4711);
  EXPECT_EQ(item.ExtRecID2, 4712);
  EXPECT_EQ(item.ExtRecID3, "job-4713");
  EXPECT_EQ(item.Text1, "geplant");
  EXPECT_EQ(item.Value1, 11);
  EXPECT_EQ(item.QualityLevel1, 2);
  EXPECT_EQ(item.Value2, 22);
  const std::string calls = plugin.Calls();
  // The two blanks after "Teil 2" are the one ending the cleaned title and the one separating the
  // fields. PlaceLastErrorCode follows at once with the result of the call.
  EXPECT_NE(calls.find("RecordExternalItem Tom s A B Teil 2  ch 4711 pos  utc 20261215 20150000-"
                       "20261215 21450000 dur 90 ext 0\nPlaceLastErrorCode 0\n"),
            std::string::npos)
      << calls;

  TSIFI other = Item("Ohne UTC");
  // Only the start is cleared, yet the log shows both times as zero, although UTCTimeEnd is still
  // set.
  other.UTCTimeStart = 0;
  other.QualityLevel1 = 5;
  plugin.SetResult("DeleteExternalItem", 281005008);
  EXPECT_EQ(recorder->DeleteRecord(other), 281005008);
  EXPECT_EQ(other.ExtRecID1, 4711);  // copied back after a failure too
  // AddRecord took over the plug-in's level 2, but after DeleteRecord the item keeps its own 5.
  EXPECT_EQ(other.QualityLevel1, 5);
  EXPECT_NE(plugin.Calls().find("utc zero-zero dur 90 ext 0\nPlaceLastErrorCode 281005008\n"),
            std::string::npos);
  EXPECT_EQ(recorder->PendingErrors.back().Text, "delete call Ohne UTC");
  EXPECT_EQ(recorder->PendingErrors.back().Value, 281005008);
}

TEST_F(RecorderDllTest, TheThreeEnumerationStyles) {
  // Each library offers its own way of listing, and all must lead to the same kind of items. The
  // first pair spells out its type so that the bare braces after it are read as the same type.
  for (const auto& [file, count] : {std::pair{"fakeplugin.so", 2u}, {"fakeplugin_list2.so", 3u},
                                    {"fakeplugin_single.so", 2u}}) {
    FakePlugin plugin(file);
    auto recorder = Recorder(file);
    ASSERT_EQ(recorder->Initialize(), 0);
    EXPECT_EQ(recorder->EnumerateItems(), 0) << file;
    ASSERT_TRUE(recorder->Items);
    ASSERT_EQ(recorder->Items->size(), count) << file;
    const TSIFI& first = *recorder->Items->front();
    EXPECT_EQ(first.Title, "Aufnahme 1");
    EXPECT_EQ(first.ChID, 1000001);
    EXPECT_EQ(first.ExtRecID3, "job-1");
    EXPECT_EQ(first.RecorderId, 12);
    EXPECT_EQ(first.UTCTimeStart, EncodeDate(2026, 12, 15) + EncodeTime(20, 15, 0, 0));
    // The list fills in UTC times only; the local start stays zero.
    EXPECT_EQ(first.TimeStart, 0.0);
    EXPECT_NE(plugin.Calls().find("PlaceLastErrorCode 0\n"), std::string::npos);
  }
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  // When the listing fails, the result is still 0 and Items exists but is empty.
  plugin.SetResult("EnumerateItemList", 281005012);
  EXPECT_EQ(recorder->EnumerateItems(), 0);
  EXPECT_TRUE(recorder->Items->empty());
}

TEST_F(RecorderDllTest, EnumerationWithoutDeleteGivesNoEnumerateCapability) {
  auto recorder = Recorder("fakeplugin_nodelete.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  EXPECT_TRUE(recorder->CanAddRecord);
  EXPECT_FALSE(recorder->CanDeleteRecord);
  // Listing needs the delete export as well, so this plug-in, which can only add, does not count
  // as able to enumerate.
  EXPECT_FALSE(recorder->CanEnumerate);
  // Without interface details the settings keep what recorder.ini gave them.
  EXPECT_TRUE(recorder->SupportsSelectable);
  EXPECT_FALSE(recorder->DeleteMissingOnSync);
  EXPECT_EQ(recorder->Name, "DLL");
}

TEST_F(RecorderDllTest, CallbacksFromThePluginsThreadReachTheRecorder) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  std::vector<std::string> requests;
  recorder->OnRecordRequest = [&requests](TSIFI& item, std::int32_t id) {
    requests.push_back(item.Title + " " + std::to_string(id) + " " + std::to_string(item.RecorderId));
    // An unusual code, so that its way back to the plug-in can be seen in the log.
    return std::int32_t{281005016};
  };
  // Knows two channels and answers with the id plus one, so 17 gives 18 and 99999 gives 100000.
  // The position is filled in only if it is still zero.
  recorder->OnGetChannelInfo = [](std::int32_t id, std::int32_t& kanum, std::string& first,
                                  std::string& second, double& position) {
    if (id == 17 || id == 99999) {
      kanum = id + 1;
      first = "Kanal";
      second = "M\xC3\xBCnchen";
      if (position == 0.0) position = 4.5;
    }
  };
  // The callbacks only queue messages; the window receives them when ProcessMessages runs.
  for (std::int32_t kind : {1, 3, 4, 5}) plugin.PostCallback(kind);
  ProcessMessages();
  ASSERT_EQ(posted_.size(), 4u);
  // For callbacks WParam is the recorder's id and LParam says what is wanted. The window merely
  // stored them, so they are handed to the recorder here.
  for (const Posted& message : posted_) {
    EXPECT_EQ(message.Msg, WM_QV_RECORDERCALLBACK);
    EXPECT_EQ(message.WParam, 12u);
    TRecorderMessage routed{message.Msg, message.WParam, message.LParam, 0};
    recorder->HandleMessage(routed);
  }
  // Of the four callbacks just one asks for a recording, and its item already carries the
  // recorder's id.
  EXPECT_EQ(requests, std::vector<std::string>{"Aufnahme 7 12 12"});
  const std::string calls = plugin.Calls();
  EXPECT_NE(calls.find("SendRecordItem\nPlaceLastErrorCode 281005016\n"), std::string::npos);
  // The name was given in UTF-8, with two bytes for the ü; the plug-in gets the single byte FC.
  EXPECT_NE(calls.find("GetChannelInformation 17 18 Kanal M\xFCnchen\n"
                       "GetChannelInformation 99999 100000 Kanal M\xFCnchen\n"),
            std::string::npos);
  EXPECT_NE(calls.find("GetChannelInformationEx 17 18 Kanal M\xFCnchen 4.500000\n"),
            std::string::npos);
  ProcessMessages();
  ASSERT_EQ(posted_.size(), 5u);
  // Handling the callbacks produced one more message. Here the id is in LParam, the other way
  // round than in a callback.
  EXPECT_EQ(posted_[4].Msg, WM_QV_RECORDEREVENT);
  EXPECT_EQ(posted_[4].WParam, 5u);
  EXPECT_EQ(posted_[4].LParam, 12);
}

TEST_F(RecorderDllTest, CallsFromTwoThreadsNeverMeetInThePlugin) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  // With 2 ms per call, twenty calls on each thread run side by side long enough to collide if the
  // recorder did not hold one back.
  plugin.SetDelay(2);
  std::thread task([&recorder] {
    for (int i = 0; i < 20; ++i) {
      TSIFI item = Item("Tatort");
      recorder->AddRecord(item);
    }
  });
  for (int i = 0; i < 20; ++i) recorder->ShowSetup();
  task.join();
  EXPECT_EQ(plugin.Overlaps(), 0);
}

TEST_F(RecorderDllTest, AnEndlessEnumerationStops) {
  FakePlugin plugin("fakeplugin_single.so");
  auto recorder = Recorder("fakeplugin_single.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  plugin.SetEndless(true);
  EXPECT_EQ(recorder->EnumerateItems(), 0);
  ASSERT_TRUE(recorder->Items);
  // The plug-in would go on for ever; the recorder stops at its limit, keeps what it has and still
  // reports success.
  EXPECT_EQ(recorder->Items->size(), static_cast<std::size_t>(TRecorderDLL::MaxEnumeratedItems));
}

// A callback handled while the task thread shuts the recorder down either runs before the
// shutdown or finds the exports gone; nothing reaches the plug-in after it shut down.
TEST_F(RecorderDllTest, CallbacksDuringTheShutdownNeverFollowIt) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  recorder->OnRecordRequest = [](TSIFI&, std::int32_t) { return std::int32_t{0}; };
  // Written by the task thread and read here at the same time, hence atomic.
  std::atomic<bool> down = false;
  std::thread task([&] {
    recorder->Shutdown();
    down = true;
  });
  int handled = 0;
  // Goes on during the shutdown and for five more rounds after it, so callbacks are tried on both
  // sides of the end.
  while (!down || handled < 5) {
    for (const LPARAM kind : {1, 2, 6}) {
      TRecorderMessage message{WM_QV_RECORDERCALLBACK, 12, kind, 0};
      recorder->HandleMessage(message);
    }
    if (down) ++handled;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  task.join();
  const std::string calls = plugin.Calls();
  const std::size_t shutDown = calls.find("RecorderInterfaceShutingDown\n");
  // Must hold before the next check, as substr throws when given npos.
  ASSERT_NE(shutDown, std::string::npos);
  // The rest of the log is exactly this line, so no call came after the shutdown.
  EXPECT_EQ(calls.substr(shutDown), "RecorderInterfaceShutingDown\n");
  EXPECT_EQ(plugin.Overlaps(), 0);
}

TEST_F(RecorderDllTest, ChannelListAndShutdown) {
  FakePlugin plugin("fakeplugin.so");
  auto recorder = Recorder("fakeplugin.so");
  ASSERT_EQ(recorder->Initialize(), 0);
  EXPECT_EQ(recorder->ReadChannelList(), 0);
  ASSERT_EQ(recorder->ChannelPresets->GetCount(), 2);
  const TChannelMappingEntry& zdf = *recorder->ChannelPresets->Entry(0);
  // The same place in three forms: 3.5 as a number, 3 as its whole part and a text of its own.
  EXPECT_EQ(zdf.posF, 3.5);
  EXPECT_EQ(zdf.posI, 3);
  EXPECT_EQ(zdf.posS, "S03");
  EXPECT_EQ(zdf.ChnS, "ZDF");
  EXPECT_EQ(zdf.ChnL, "ZDF HD");
  EXPECT_EQ(zdf.Tuner, "DVB-S");
  EXPECT_EQ(recorder->ChannelPresets->Entry(1)->ChnS, "Arte");

  recorder->Shutdown();
  EXPECT_FALSE(recorder->Loaded());
  EXPECT_FALSE(recorder->Initialized);
  // The log can still be read although the recorder let go of the library, because FakePlugin
  // holds it open itself.
  EXPECT_NE(plugin.Calls().find("RecorderInterfaceShutingDown\n"), std::string::npos);
  const std::string before = plugin.Calls();
  // A second shutdown must not reach the plug-in again, so the log stays the same.
  recorder->Shutdown();
  EXPECT_EQ(plugin.Calls(), before);
}

TEST(DllTimeText, BothWays) {
  const TDateTime evening = EncodeDate(2026, 12, 15) + EncodeTime(20, 15, 0, 0);
  EXPECT_EQ(DllTimeText(evening), "20261215 20150000");
  // The last two digits are hundredths of a second: 123 ms become 12.
  EXPECT_EQ(DllTimeText(EncodeDate(2026, 1, 2) + EncodeTime(3, 4, 5, 123)), "20260102 03040512");
  // Copies the text into a field of fixed size filled with zeros, the form ParseDllTimeText takes;
  // a longer text is cut.
  const auto parse = [](const std::string& text, TDateTime& value) {
    char field[QV_TIME_TEXT_SIZE] = {};
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), QV_TIME_TEXT_SIZE));
    return ParseDllTimeText(field, value);
  };
  TDateTime value = 0;
  EXPECT_TRUE(parse("20261215 20150000", value));
  EXPECT_EQ(value, evening);
  // Refused in turn: a field of zeros, a 31 February, a missing blank between date and time, and
  // hour 25 with a letter at the end.
  EXPECT_FALSE(parse(std::string(17, '\0'), value));
  EXPECT_FALSE(parse("20260231 20150000", value));
  EXPECT_FALSE(parse("2026121520150000", value));
  EXPECT_FALSE(parse("20261215 2515000x", value));
}

// The plug-in as the program drives it: through the recorder task thread.
class PluginThroughTheTaskThread : public test::TaskThreadTest {
protected:
  PluginThroughTheTaskThread() {
    recorder = &AddKindRecorder<TRecorderDLL>(12);
    recorder->InterfaceFolder = QV_FAKEPLUGIN_DIR;
    recorder->DllName = "fakeplugin.so";
    recorder->SettingsFolder = folder.Path() + "/Interfaces/Fake";
  }
  // The lists belong to the base fixture and outlive the folder and the plug-in handle here, so
  // the recorder is shut down and removed while both still exist.
  ~PluginThroughTheTaskThread() override {
    if (recorder->Initialized) recorder->Shutdown();
    lists.ActiveRecorders.clear();
    lists.Recorders.clear();
  }

  TempFolder folder;
  FakePlugin plugin{"fakeplugin.so"};
  TRecorderDLL* recorder = nullptr;
};

TEST_F(PluginThroughTheTaskThread, AListThePluginCannotGiveDeletesNoRecording) {
  KeepUserRecordings();
  ASSERT_EQ(recorder->Initialize(), 0);
  ASSERT_TRUE(recorder->CanEnumerate);
  // With this on, a recording missing from the plug-in's list is deleted, which is what makes a
  // failed listing dangerous.
  recorder->DeleteMissingOnSync = true;
  UserRecording(12, "Geplant", 512);
  plugin.SetResult("EnumerateItemList", 281005006);
  Sync(12);
  // A listing that failed says nothing about what the plug-in holds, so the recording stays, and
  // nothing is taken over or sent again.
  EXPECT_EQ(UserRecordingNames(), std::vector<std::string>{"Geplant"});
  EXPECT_TRUE(takenOver.empty());
  EXPECT_TRUE(sentAgain.empty());
  // The list given in full, without the recording: the plug-in no longer holds it.
  plugin.SetResult("EnumerateItemList", 0);
  Sync(12);
  const std::vector<std::string> names = UserRecordingNames();
  // Looks just for this name, since the list may now hold recordings the plug-in reported.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Geplant"), 0);
}

}  // namespace
}  // namespace qv
