/*
 * Tests what TRecorder does without a concrete recorder behind it: its default answers, the
 * translation between channel ids and recorder positions, the cleaning of texts and the messages
 * it posts to a window. MappedRecorder fills a preset table that owns its entries and an
 * allocation table that points to them. The mapping calls change the item they are given, so the
 * tests build one with known values, pass it in and read it back.
 */
#include "recording/recorders/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/core/program_messages.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

// The caller gets a bare pointer. It has to go into exactly one MappedRecorder, whose preset table
// then frees it.
TChannelMappingEntry* Entry(std::int32_t posI, double posF, std::string posS) {
  auto* entry = new TChannelMappingEntry;
  entry->posI = posI;
  entry->posF = posF;
  entry->posS = std::move(posS);
  return entry;
}

// A recorder with a channel map: presets 0.. and the allocations given (channel id, preset).
struct MappedRecorder : TRecorder {
  MappedRecorder(std::vector<TChannelMappingEntry*> presets,
                 std::vector<std::pair<std::int32_t, int>> allocations) {
    // Without this flag MapChannelToRecorder leaves items as they are.
    SupportsChannelMap = true;
    ChannelPresets = std::make_unique<TChnMapTable>(true);
    // The presets own the shared entries, so this table is built with false; a second owner would
    // free them again.
    ChannelAllocation = std::make_unique<TChnMapTable>(false);
    for (std::size_t i = 0; i < presets.size(); ++i) {
      ChannelPresets->AddEntry(static_cast<std::int32_t>(i), presets[i]);
    }
    for (const auto& [channel, preset] : allocations) {
      // Looks the preset up by position, so all presets must have been added before.
      ChannelAllocation->AddEntry(channel, ChannelPresets->Entry(preset));
    }
  }
};

// The default of -1 stands for no position given.
TSIFI ItemOn(std::int32_t channelId, double pos = -1.0, std::string pos2 = {}) {
  TSIFI item;
  item.ChID = channelId;
  item.ChannelPos = pos;
  item.ChannelPos2 = std::move(pos2);
  return item;
}

TEST(RecorderBase, AKindWithoutPlanningSlotsAnswersNotImplementedAfterMapping) {
  MappedRecorder recorder({Entry(7, 7.5, "")}, {{1234567, 0}});
  for (auto slot : {&TRecorder::AddRecord, &TRecorder::DeleteRecord,
                    &TRecorder::HandleRemindEvent}) {
    // A fresh item for each slot, so that one slot's mapping cannot hide that the next one did
    // none.
    TSIFI item = ItemOn(1234567);
    EXPECT_EQ((recorder.*slot)(item), RecNotImplemented);
    EXPECT_EQ(item.ChannelPos, 7.5);
    // The preset has no position text, so the text is made from the number 7.5.
    EXPECT_EQ(item.ChannelPos2, "7.5");
  }
  TSIFI item = ItemOn(1234567);
  EXPECT_EQ(recorder.SwitchChannel(1234567, 0, item), RecNotImplemented);
  EXPECT_EQ(recorder.ShowSetup(), RecNotImplemented);
  EXPECT_EQ(recorder.EnumerateItems(), 0);
  // Items stays unset although EnumerateItems answered 0, so a caller has to test it before use.
  EXPECT_FALSE(recorder.Items);
  EXPECT_EQ(recorder.DoRecordRequest(item), RecNotImplemented);
  recorder.OnRecordRequest = [](TSIFI&, std::int32_t id) { return id + 1; };
  recorder.RecorderID = 41;
  // The handler's result is passed back, and the handler is given RecorderID: 41 + 1 = 42.
  EXPECT_EQ(recorder.DoRecordRequest(item), 42);
}

TEST(RecorderBase, MapChannelToRecorderCases) {
  struct Case {
    TChannelMappingEntry* Preset;
    double Pos;
    std::string Pos2;
  };
  // Each preset is freed with the recorder of its own loop turn, so a row can be used once only.
  const Case cases[] = {
      {Entry(-1, -1.0, "12"), 12.0, "12"},   // the text gives the number
      {Entry(5, -1.0, ""), 5.0, "5"},        // the programme number as the last resort
      {Entry(5, 3.25, "S 3"), 3.25, "S 3"},  // both given: taken as they are
      {Entry(-1, -1.0, ""), -1.0, ""},       // nothing known
  };
  for (const Case& c : cases) {
    MappedRecorder recorder({c.Preset}, {{99, 0}});
    // Starting with 8.0 and "old" shows that a mapped channel overwrites both fields, even with -1
    // and an empty text in the last row.
    TSIFI item = ItemOn(99, 8.0, "old");
    recorder.MapChannelToRecorder(item);
    EXPECT_EQ(item.ChannelPos, c.Pos) << c.Pos2;
    EXPECT_EQ(item.ChannelPos2, c.Pos2);
  }
  MappedRecorder recorder({Entry(1, 1.0, "1")}, {{99, 0}});
  // Channel 100 has no allocation, so the item keeps what it had.
  TSIFI unmapped = ItemOn(100, 8.0, "old");
  recorder.MapChannelToRecorder(unmapped);
  EXPECT_EQ(unmapped.ChannelPos, 8.0);
  EXPECT_EQ(unmapped.ChannelPos2, "old");

  recorder.SupportsChannelMap = false;
  TSIFI off = ItemOn(99, 8.0, "old");
  recorder.MapChannelToRecorder(off);
  EXPECT_EQ(off.ChannelPos2, "old");

  MappedRecorder bad({Entry(-1, -1.0, "S12")}, {{99, 0}});
  TSIFI item = ItemOn(99);
  // The text is parsed when the preset has no number, and "S12" does not begin with one; the
  // exception reaches the caller. "S 3" above passes because 3.25 is given with it.
  EXPECT_THROW(bad.MapChannelToRecorder(item), std::invalid_argument);
}

TEST(RecorderBase, MapRecorderToChannelTakesTheLastMatch) {
  MappedRecorder recorder({Entry(3, 3.0, "3"), Entry(-1, -1.0, ""), Entry(-1, -1.0, "")},
                          {{101, 0}, {202, 1}, {303, 2}});
  TSIFI byNumber = ItemOn(0, 3.0, "x");
  recorder.MapRecorderToChannel(byNumber);
  // The number 3 is enough for a match, though the text "x" fits no entry.
  EXPECT_EQ(byNumber.ChID, 101);

  TSIFI byText = ItemOn(0, -1.0, "3");
  recorder.MapRecorderToChannel(byText);
  // With no number in the item, the text "3" supplies it, and the item keeps the 3.0.
  EXPECT_EQ(byText.ChannelPos, 3.0);
  EXPECT_EQ(byText.ChID, 101);

  // An empty position text matches every entry whose text is empty too.
  TSIFI empty = ItemOn(0, 77.0, "");
  recorder.MapRecorderToChannel(empty);
  // The number 77 fits nothing, but the last two entries have empty texts; 303 comes after 202 and
  // wins.
  EXPECT_EQ(empty.ChID, 303);

  TSIFI known = ItemOn(555, 3.0, "3");
  recorder.MapRecorderToChannel(known);
  // An item that already has a channel is left alone; its position would have given 101.
  EXPECT_EQ(known.ChID, 555);

  recorder.Items.emplace();
  recorder.Items->push_back(std::make_unique<TSIFI>(ItemOn(0, 3.0, "")));
  EXPECT_EQ(recorder.ResolveItemChannels(), 0);
  // Position 3 fits channel 101, but the empty text also fits 202 and 303, and the last match
  // counts.
  EXPECT_EQ(recorder.Items->front()->ChID, 303);
}

TEST(RecorderBase, StripCharacters) {
  // Listed characters turn into blanks, and pairs of blanks then shrink once: four become two, and
  // the three left by the colon, blank and quote in the third row also become two.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"a''b", "", "a b"},
      {"a    b", "", "a  b"},
      {"Tatort: \"Die Falle\"", ":\"", "Tatort  Die Falle "},
      {"K\xC3\xBC" "che & Co", "\xC3\xBC&", "K che  Co"},
      {"", "x", ""},
  };
  for (const auto& [text, characters, expected] : cases) {
    // The old content shows that an empty input still clears the result.
    std::string result = "old";
    TRecorder::StripCharacters(text, characters, result);
    EXPECT_EQ(result, expected) << text;
  }
}

struct Posted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  // Lets the whole vector be compared at once, including the order of the messages.
  bool operator==(const Posted&) const = default;
};

TEST(RecorderBase, RequestsArePostedToTheNotifyWindow) {
  std::vector<Posted> posted;
  const HWND window = AllocateHWnd([&posted](UINT msg, WPARAM w, LPARAM l) {
    posted.push_back({msg, w, l});
    return LRESULT{0};
  });
  TRecorder recorder;
  recorder.NotifyWindow = window;
  recorder.RecorderID = 12;
  recorder.RequestSync();
  recorder.RequestApplyItems();
  recorder.ShowMainWindow();
  recorder.NotifyChannelSwitched(1234567, 0);
  recorder.NotifyChannelSwitched(1234567, 4711);
  // The requests are posted and not sent, so nothing reaches the vector before the queue is
  // emptied here.
  ProcessMessages();
  // A switch with position 0 is reported by channel id, one with position 4711 by that position.
  // The last value is the RecorderID, except for the main window request, which carries -1.
  EXPECT_EQ(posted, (std::vector<Posted>{{WM_QV_RECORDEREVENT, 5, 12},
                                         {WM_QV_RECORDEREVENT, 1005, 12},
                                         {WM_QV_SHOWMAINWINDOW, 7, -1},
                                         {WM_QV_RECCHANNELBYID, 1234567, 12},
                                         {WM_QV_RECCHANNELBYPOS, 4711, 12}}));
  recorder.Log(nullptr, 3, "Hinweis");
  ASSERT_EQ(recorder.PendingMessages.size(), 1u);
  // Log puts its text into PendingMessages, here with no sender given, and does not go through the
  // window.
  EXPECT_EQ(recorder.PendingMessages[0].Text, "Hinweis");
  EXPECT_EQ(recorder.PendingMessages[0].Value, 3);
  DeallocateHWnd(window);
}

TEST(RecorderBase, InitializeAndReadChannelList) {
  MappedRecorder recorder({Entry(1, 1.0, "1")}, {{99, 0}});
  EXPECT_EQ(recorder.Initialize(), RecNotImplemented);
  // The recorder counts as initialised even though the call answered not implemented.
  EXPECT_TRUE(recorder.Initialized);
  EXPECT_EQ(recorder.ReadChannelList(), RecNotImplemented);
  // Both tables were filled by the constructor, so ReadChannelList throws away the old map even
  // when it has no new list to offer.
  EXPECT_FALSE(recorder.ChannelPresets);
  EXPECT_FALSE(recorder.ChannelAllocation);
}

TEST(RecorderBase, ARecorderWithoutAUserFolderWritesNothing) {
  // A relative folder is treated like an empty one: neither yields a settings folder.
  for (const std::string folder : {"", "Interfaces/QvWithoutUserFolder"}) {
    // The working directory may already hold a setup.xml, so the test compares before and after
    // instead of demanding that there is none.
    const bool setupThere = std::filesystem::exists("setup.xml");
    TRecorder recorder;
    recorder.Name = "Ohne";
    recorder.SettingsFolder = folder;
    EXPECT_EQ(recorder.GetSettingsFolder(), "");
    recorder.Shutdown();
    EXPECT_FALSE(std::filesystem::exists("Interfaces/QvWithoutUserFolder"));
    EXPECT_EQ(std::filesystem::exists("setup.xml"), setupThere);
  }
}

}  // namespace
}  // namespace qv
