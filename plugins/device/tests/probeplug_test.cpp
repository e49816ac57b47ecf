// Probeplug's exports as the program calls them, against the fake device server.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "plugins/device/tests/probeplug_world.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv::test {
namespace {

// The codes are written out as numbers and not taken from the plug-in's headers, so a changed
// constant there makes these tests fail.
constexpr std::int32_t UnknownError = 281005001;
constexpr std::int32_t UnknownChannel = 281005003;
constexpr std::int32_t MissingTitle = 281005005;
constexpr std::int32_t ProgramFailed = 281005010;
constexpr std::int32_t DeviceNotRunning = 281010604;
constexpr std::int32_t PositionNotSupported = 281010605;

// Shares its name with the plug-in's class but reaches it only through the exported functions,
// looked up by name on every call. The tests declare it after the world and the device control, so
// it is destroyed before them.
class TProbeplug {
public:
  TProbeplug() : library_(TLibrary::Load(QV_PROBEPLUG)) {}
  // The connection belongs to a static object inside the library, so it is closed here to keep it
  // from reaching the next test. A second shutdown finds no server and answers 0, so tests may
  // also shut down themselves.
  ~TProbeplug() { Shutdown(); }

  std::int32_t Connect(std::int32_t Id) const { return Bind<QvRecorderInterfaceInitiating>("RecorderInterfaceInitiating")(Id); }
  std::int32_t Shutdown() const { return Bind<QvRecorderInterfaceShutingDown>("RecorderInterfaceShutingDown")(); }
  std::int32_t Plan(DllSIFI& Item) const { return Bind<QvRecordExternalItem>("RecordExternalItem")(&Item); }
  std::int32_t Delete(DllSIFI& Item) const { return Bind<QvDeleteExternalItem>("DeleteExternalItem")(&Item); }
  std::int32_t Fetch(DllSIFI& Item) const { return Bind<QvSendRecordItem>("SendRecordItem")(&Item); }
  std::int32_t List(std::uint32_t* Count, DllSIFI** List) const {
    return Bind<QvEnumerateItemList2>("EnumerateItemList2")(Count, List);
  }
  // The channel id and the number after it are fixed, as the checks here turn on the position
  // alone.
  std::int32_t Switch(double Position) const { return Bind<QvSwitchChannel>("SwitchChannel")(11, 512, Position); }
  std::int32_t Callback() const { return Bind<QvGetCallbackInit2>("GetCallbackInit2")(77, QV_RECORDER_CALLBACK); }
  std::int32_t Done(std::int32_t Code) const { return Bind<QvPlaceLastErrorCode>("PlaceLastErrorCode")(Code); }
  bool ConnectStatus() const {
    // Starts at neither 0 nor 1: if the export failed to write it, a lost connection would read as
    // connected and the test would notice.
    QvBool8 connected = 7;
    Bind<QvGetRecorderConnectStatus>("GetRecorderConnectStatus")(&connected);
    return connected != 0;
  }
  template <class TFunction>
  TFunction* Bind(const char* Name) const {
    auto* function = library_->Bind<TFunction>(Name);
    EXPECT_NE(function, nullptr) << Name;
    return function;
  }

private:
  std::unique_ptr<TLibrary> library_;
};

// The record borrows the title, so the caller's text has to outlive it. The time texts are copied
// in with their zero byte, 18 bytes each.
DllSIFI Item(const char* Title, double Position) {
  DllSIFI item{};
  item.Title = const_cast<char*>(Title);
  item.ChannelPos = Position;
  std::memcpy(item.UTCTimeStart, "20300305 19151500", 18);
  std::memcpy(item.UTCTimeEnd, "20300305 20450000", 18);
  item.Duration = 90;
  item.QualityLevel1 = 2;
  return item;
}

// Neither a world nor a connection is set up, because these answers do not need the device.
TEST(ProbeplugTest, AnswersAboutItselfFromItsConstants) {
  TProbeplug plugin;
  const char *name = nullptr, *version = nullptr, *description = nullptr, *url = nullptr;
  QvBool8 flags[4] = {0, 0, 0, 0};
  auto details = plugin.Bind<QvGetInterfaceDetails>("GetInterfaceDetails");
  // One missing string out-pointer: nothing written, not even the flags.
  details("7.0", 1, &name, &version, nullptr, &url, &flags[0], &flags[1], &flags[2], &flags[3]);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(flags[0], 0);
  details("7.0", 1, &name, &version, &description, &url, &flags[0], &flags[1], &flags[2], &flags[3]);
  EXPECT_STREQ(name, "Mirvo Recording Device");
  EXPECT_STREQ(description, "Mirvo Recording Device");
  EXPECT_STREQ(version, "1.0");
  // Only the start is compared, since a setting in the registry may replace the default address.
  EXPECT_EQ(std::string(url).rfind("https://", 0), 0u);
  for (const QvBool8 flag : flags) EXPECT_EQ(flag, 1);

  // Indices 3 and -1 lie just outside the table on either side and must give the empty level.
  const struct {
    std::int32_t index, id;
    const char* text;
    bool isDefault;
  } levels[] = {{0, 0, "Good", true}, {1, 1, "Better", false}, {2, 2, "Best", false}, {3, -1, "", false},
                {-1, -1, "", false}};
  auto quality = plugin.Bind<QvGetQualityLevels>("GetQualityLevels");
  for (const auto& level : levels) {
    std::int32_t id = 99;
    const char* text = nullptr;
    QvBool8 isDefault = 9;
    quality(level.index, &id, &text, &isDefault);
    EXPECT_EQ(id, level.id) << level.index;
    EXPECT_STREQ(text, level.text) << level.index;
    EXPECT_EQ(isDefault != 0, level.isDefault) << level.index;
  }
  // Without a text pointer the id must stay at its starting value, even for a valid index.
  std::int32_t id = 99;
  quality(0, &id, nullptr, nullptr);
  EXPECT_EQ(id, 99);
  EXPECT_EQ(plugin.Done(5), 5);
}

TEST(ProbeplugTest, WithoutTheDeviceServerNothingIsPlannedAndTheRestIsQuiet) {
  // The registry of this world has no device server in it, so creating one fails in Connect.
  TProbeplugWorld world(false);
  TProbeplug plugin;
  EXPECT_EQ(plugin.Connect(3), DeviceNotRunning);
  EXPECT_FALSE(plugin.ConnectStatus());
  DllSIFI item = Item("Tatort", 7);
  // Planned nowhere is a failure, never a success with an empty id.
  EXPECT_EQ(plugin.Plan(item), DeviceNotRunning);
  EXPECT_EQ(item.ExtRecID3, nullptr);
  EXPECT_EQ(plugin.Delete(item), 0);
  EXPECT_EQ(plugin.Switch(7), 0);
  EXPECT_EQ(plugin.Callback(), 0);
  // Count and list start with values of their own, to show that an unconnected List really clears
  // them.
  std::uint32_t count = 9;
  DllSIFI* list = &item;
  EXPECT_EQ(plugin.List(&count, &list), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(list, nullptr);
  // Missing out-pointers are refused before the connection is looked at, so they fail here too.
  EXPECT_EQ(plugin.List(&count, nullptr), UnknownError);
  EXPECT_EQ(plugin.List(nullptr, &list), UnknownError);
  // Fetching is not among the quiet calls: without a connection there is no interface to get from
  // the table.
  EXPECT_EQ(plugin.Fetch(item), ProgramFailed);
  EXPECT_EQ(plugin.Shutdown(), 0);
}

TEST(ProbeplugTest, PlansAreCheckedAndHandedToTheDevice) {
  TProbeplugWorld world;
  TFakeDeviceControl device;
  TProbeplug plugin;
  ASSERT_EQ(plugin.Connect(3), 0);
  EXPECT_TRUE(plugin.ConnectStatus());
  // The rows also fix the order of the checks. An empty title at position 0 is reported as an
  // unknown channel, so the position comes first; the same title at 7 reaches the title check.
  const struct {
    const char* title;
    double position;
    std::int32_t code;
  } checks[] = {{"Tatort", 0, UnknownChannel},       {"", 0, UnknownChannel},
                {"Tatort", -3, PositionNotSupported}, {"Tatort", 2.5, PositionNotSupported},
                {"Tatort", std::nan(""), PositionNotSupported}, {"", 7, MissingTitle}};
  for (const auto& check : checks) {
    DllSIFI item = Item(check.title, check.position);
    EXPECT_EQ(plugin.Plan(item), check.code) << check.title << " " << check.position;
  }
  DllSIFI missing = Item(nullptr, 7);
  EXPECT_EQ(plugin.Plan(missing), MissingTitle);
  // Each refusal must come before the server is called.
  EXPECT_EQ(device.PlannedCount(), 0);

  // The largest position allowed, which a double holds exactly, so it must arrive unchanged.
  DllSIFI item = Item("Tatort", 4294967295.0);
  ASSERT_EQ(plugin.Plan(item), 0);
  EXPECT_STREQ(item.ExtRecID3, "MIRVO-1");
  EXPECT_STREQ(item.Title, "Tatort");
  const DeviceItem planned = device.Planned(0);
  EXPECT_STREQ(planned.title, "Tatort");
  EXPECT_EQ(planned.channelPosition, 4294967295.0);
  EXPECT_STREQ(planned.utcStart, "20300305 19151500");
  EXPECT_EQ(planned.duration, 90);
  EXPECT_EQ(planned.qualityLevel, 2);
  // Done twice, because freeing buffers that are already gone must do no harm.
  EXPECT_EQ(plugin.Done(0), 0);
  EXPECT_EQ(plugin.Done(0), 0);

  // What the device says goes back unchanged; a failed call is the plug-in's own error.
  device.Script("Plan", S_OK, 281005016);
  EXPECT_EQ(plugin.Plan(item), 281005016);
  device.Script("Plan", E_FAIL, 0);
  EXPECT_EQ(plugin.Plan(item), UnknownError);
  device.Script("SwitchChannel", E_FAIL, 0);
  EXPECT_EQ(plugin.Switch(7), UnknownError);
  // The position is refused before the device is asked, so the code differs from that of the
  // failed call above.
  EXPECT_EQ(plugin.Switch(2.5), PositionNotSupported);
  device.Script("SetCallback", E_FAIL, 0);
  EXPECT_EQ(plugin.Callback(), ProgramFailed);
  // The failed call is in the fake's log, so the error came from the server and not from a check
  // in the plug-in.
  EXPECT_NE(device.Calls().find("SetCallback 1056"), std::string::npos);
}

TEST(ProbeplugTest, DeletesReachTheDeviceWithTheirRecordId) {
  TProbeplugWorld world;
  TFakeDeviceControl device;
  TProbeplug plugin;
  ASSERT_EQ(plugin.Connect(3), 0);
  DllSIFI item = Item("Tatort", 7);
  ASSERT_EQ(plugin.Plan(item), 0);
  // Plan answers PositionNotSupported for this same position; Delete has the other code.
  DllSIFI other = Item("Tatort", 2.5);
  EXPECT_EQ(plugin.Delete(other), UnknownChannel);
  // Position 0 passes here and the title is not asked for.
  DllSIFI planned = Item(nullptr, 0);
  planned.ExtRecID3 = const_cast<char*>("MIRVO-1");
  // The failure comes first, while the recording is still planned; the call after it then has
  // something to remove.
  device.Script("Delete", E_FAIL, 0);
  EXPECT_EQ(plugin.Delete(planned), ProgramFailed);
  device.Script("Delete", S_OK, 0);
  EXPECT_EQ(plugin.Delete(planned), 0);
  EXPECT_EQ(device.PlannedCount(), 0);
  // The log shows that the id reached the server, not just that the call was answered.
  EXPECT_NE(device.Calls().find("Delete MIRVO-1"), std::string::npos);
}

TEST(ProbeplugTest, TheListFollowsTheArrayTheDeviceHandsOver) {
  TProbeplugWorld world;
  TFakeDeviceControl device;
  TProbeplug plugin;
  ASSERT_EQ(plugin.Connect(3), 0);
  // The three plans get the ids MIRVO-1 to MIRVO-3 in this order, which the checks below count on.
  for (const char* title : {"Erste", "Zweite", "Dritte"}) {
    DllSIFI item = Item(title, 7);
    ASSERT_EQ(plugin.Plan(item), 0);
  }
  std::uint32_t count = 0;
  DllSIFI* list = nullptr;
  ASSERT_EQ(plugin.List(&count, &list), 0);
  ASSERT_EQ(count, 3u);
  EXPECT_STREQ(list[2].Title, "Dritte");
  EXPECT_STREQ(list[2].ExtRecID3, "MIRVO-3");
  EXPECT_EQ(list[2].ChannelPos, 7);

  // The array's bounds, not the count the device reports, say how many records there are.
  const struct {
    LONG reported;
    // Where this is -1 the row expects all three planned recordings, so only the count or the
    // lower bound is out of the ordinary.
    LONG bytes;
    LONG lowerBound;
    std::uint32_t listed;
  } shapes[] = {
      {3, 1000, 0, 2},        // 1000 bytes hold two whole records
      {2000000, 880, 0, 2},   // a count far beyond the array
      {0x7fffffff, 440, 0, 1},
      {1, -1, 0, 3},          // a count below the array's
      {3, -1, 5, 3},          // indices that do not start at 0
      {3, -1, -2, 3},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.reported);
    // The third row reports 2147483647 records over 440 bytes. One record must come back, so
    // neither the sizes nor the loop may follow the reported number.
    device.ShapeList(shape.reported, shape.bytes, VT_ARRAY, shape.lowerBound);
    ASSERT_EQ(plugin.List(&count, &list), 0);
    ASSERT_EQ(count, shape.listed);
    EXPECT_STREQ(list[0].Title, "Erste");
    // The last id is built from the count: with two records listed it must be MIRVO-2.
    EXPECT_STREQ(list[count - 1].ExtRecID3, ("MIRVO-" + std::to_string(count)).c_str());
  }

  // A reported count of 0 gives an empty list and a null pointer, although three recordings are
  // planned.
  device.ShapeList(0, -1, VT_ARRAY);
  ASSERT_EQ(plugin.List(&count, &list), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(list, nullptr);

  // An array of another type is refused and still freed (the leak check would see it).
  device.ShapeList(-1, -1, static_cast<VARTYPE>(VT_ARRAY | VT_UI1));
  EXPECT_EQ(plugin.List(&count, &list), UnknownError);
  // The plain array type is set again, so the next two errors can only come from the scripted
  // answers.
  device.ShapeList(-1, -1, VT_ARRAY);
  // A call that succeeds with a result of its own passes that result on; the failed call below
  // becomes the plug-in's error.
  device.Script("List", S_OK, 281005016);
  EXPECT_EQ(plugin.List(&count, &list), 281005016);
  device.Script("List", E_FAIL, 0);
  EXPECT_EQ(plugin.List(&count, &list), UnknownError);
  EXPECT_EQ(plugin.Done(0), 0);
}

TEST(ProbeplugTest, ARecordRequestOfTheDeviceIsFetched) {
  TProbeplugWorld world;
  TFakeDeviceControl device;
  TProbeplug plugin;
  ASSERT_EQ(plugin.Connect(3), 0);
  device.RequestRecording(TProbeplugWorld::Request("Heute Journal", 9, "MIRVO-77"));
  DllSIFI item{};
  // A leftover channel id, which the fetch has to clear because the device's record has none.
  item.ChID = 12;
  ASSERT_EQ(plugin.Fetch(item), 0);
  EXPECT_STREQ(item.Title, "Heute Journal");
  EXPECT_STREQ(item.ExtRecID3, "MIRVO-77");
  EXPECT_STREQ(item.UTCTimeEnd, "20300305 20450000");
  EXPECT_EQ(item.ChannelPos, 9);
  EXPECT_EQ(item.ChID, 0);
  // None waiting: the device's answer passes on.
  EXPECT_EQ(plugin.Fetch(item), 281005008);
  device.Script("FetchRecordRequest", E_FAIL, 0);
  EXPECT_EQ(plugin.Fetch(item), ProgramFailed);
  // Disconnecting drops the table along with the server, so the fetch after it fails before any
  // request is made.
  EXPECT_EQ(plugin.Shutdown(), 0);
  EXPECT_FALSE(plugin.ConnectStatus());
  EXPECT_EQ(plugin.Fetch(item), ProgramFailed);
}

}  // namespace
}  // namespace qv::test
