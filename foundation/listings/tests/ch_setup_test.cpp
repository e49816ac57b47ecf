/*
 * Drives TChSetup from channel files built in memory: Load hands their bytes to LoadFromStream,
 * LoadGroups takes the group lines, and the tests read back channels, groups, logos and the
 * current group. LoadStandard gives the group tests one shared line-up, and Ids reduces an object
 * list to its keys, so one comparison covers both content and order. Channels have to be loaded
 * before groups, because a group line keeps just the ids the set-up already knows. Group entries
 * point at the set-up's own channels, so the tests of deleting, clearing and copying check that no
 * list is left behind with old entries.
 */
#include "foundation/listings/ch_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "foundation/listings/tests/channel_files.h"

namespace qv {
namespace {

using test::TBytes;
using testing::ElementsAre;

// Keys come out in list order and repeats stay, so a channel held by two groups shows up twice, as
// in 3, 5, 5, 9.
std::vector<std::int32_t> Ids(const TIntObjList& list) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetKey(i));
  return ids;
}

// The length handed on is the real size of the data, so a picture refused later is refused for its
// content and not for a wrong length.
TBytes LongPicture(const std::string& name, const TBytes& data) {
  return test::StoredPicture(name, static_cast<std::int32_t>(data.size()), data);
}

// The stream ends with this call, so whatever the tests look at afterwards must be held by the
// set-up itself.
bool Load(TChSetup& setup, const TBytes& file) {
  TMemoryStream stream(file);
  return setup.LoadFromStream(&stream);
}

// Channels 3, 5 and 7 of country 49 and 9 of country 43; channel 7 is of kind 10.
void LoadStandard(TChSetup& setup) {
  // A failing ASSERT leaves this helper but not the calling test. The KANUM order (7, 5, 9, 3)
  // differs from the ID order (3, 5, 7, 9), so a test can tell which of them a list follows, and
  // channel 5 has its file group in lower case for the test that ignores case.
  ASSERT_TRUE(Load(setup, test::ChannelFile({{3, 300, "Drei", 49, 18, "DE"},
                                             {5, 100, "Fuenf", 49, 18, "de"},
                                             {7, 50, "Sieben", 49, 10, "AT"},
                                             {9, 200, "Neun", 43, 18, "CH"}})));
}

TEST(ChSetup, ReadsChannelsHeaderTextsAndLogos) {
  const TBytes png = test::EncodePng(test::PositionPicture(2, 2));
  TBytes more;
  test::PutItem(more, 1, test::Text("Kopf"));
  test::PutItem(more, 2, test::Text("Zweiter Kopf"));
  test::PutItem(more, 65, LongPicture(".PNG", png));
  test::PutItem(more, 65, LongPicture(".PNG", {1, 2}));  // does not decode: kept as none
  test::PutItem(more, 99, test::Text("unknown"));
  // A negative length with no bytes behind it must not make the load fail.
  test::PutItem(more, 3, -7, {});
  TChSetup setup;
  // Both fields are filled beforehand so that the checks below prove the load empties them,
  // instead of just seeing their defaults.
  setup.ExtraText = "emptied";
  setup.ChannelFiles = {"emptied"};
  ASSERT_TRUE(Load(setup, test::ChannelFile({{3, 300, "Drei", 49, 18, "DE"}, {5, 100, "Fünf", 49, 18, "DE"}}, more)));
  EXPECT_EQ(setup.GetChannelCount(), 2);
  EXPECT_EQ(setup.HeaderText1, "Kopf");
  EXPECT_EQ(setup.HeaderText2, "Zweiter Kopf");
  EXPECT_EQ(setup.ExtraText, "");
  EXPECT_TRUE(setup.ChannelFiles.empty());
  // Loading from a stream marks the set-up as modified, while LoadChannelFiles leaves the mark
  // off.
  EXPECT_TRUE(setup.Modified);
  // The picture that does not decode still takes its place as a null entry, so the logo indexes
  // stay in step with the items of the file.
  ASSERT_EQ(setup.GetLogos().size(), 2u);
  EXPECT_EQ(setup.GetLogos()[1], nullptr);

  // The umlaut is one Windows-1252 byte in the file and comes back as UTF-8.
  EXPECT_EQ(setup.GetChannelName(5), "Fünf");
  EXPECT_EQ(setup.GetChannelName(4), "");
  EXPECT_EQ(setup.GetKanumOf(3), 300);
  EXPECT_EQ(setup.GetKanumOf(4), 0);
  EXPECT_EQ(setup.GetChannelIdOf(100), 5);
  EXPECT_EQ(setup.GetChannelIdOf(101), 0);
  // With an ID of 0 the search goes by KANUM, so 300 finds channel 3. Zero for both finds nothing,
  // and neither does an unknown ID.
  EXPECT_EQ(setup.FindChannel(0, 300)->ID, 3);
  EXPECT_EQ(setup.FindChannel(0, 0), nullptr);
  EXPECT_EQ(setup.FindChannel(-1, 0), nullptr);

  TChannel& channel = *setup.FindChannel(3, 0);
  const TExtPicture* logo = nullptr;
  // The channel holds no logo of its own here: its event looks the index up in the set-up's logo
  // list.
  channel.OnGetLogo(channel, 0, logo);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Data(), png);
  channel.OnGetLogo(channel, 5, logo);
  EXPECT_EQ(logo, setup.GetLogos()[0].get()) << "an index out of range leaves the logo";
}

// A small channel file whose logos claim more memory than the machine has.
TEST(ChSetup, LogosAreBoundedByWhatTheirDataHoldsAndByTheLogoLimit) {
  std::vector<std::string> log;
  // The sink writes into the local log, so the previous one is put back as soon as the load is
  // done.
  const TPlatformLogSink previous =
      SetPlatformLogSink([&](std::uint8_t kind, const std::string& text) { log.push_back(std::to_string(kind) + " " + text); });
  // Unlike the pictures below, this one really holds its 5000 pixels in a row, so it is the size
  // limit that stops it and not a lack of data.
  const TBytes wide = test::EncodePng(TPixelBuffer(5000, 1, 24));
  TBytes logos;
  // GIFs land on the even indexes 0 to 6 and PNGs on the odd ones 1 to 7. The wide picture follows
  // at index 8, which makes nine logos.
  for (int i = 0; i < 4; ++i) {
    test::PutItem(logos, 65, LongPicture(".GIF", test::HugeScreenGif()));
    test::PutItem(logos, 65, LongPicture(".PNG", test::PngClaiming(8192, 8192)));
  }
  test::PutItem(logos, 65, LongPicture(".PNG", wide));
  TChSetup setup;
  ASSERT_TRUE(Load(setup, test::ChannelFile({{3, 300, "Drei", 49, 18, "DE"}}, logos)));
  SetPlatformLogSink(previous);
  const auto& loaded = setup.GetLogos();
  ASSERT_EQ(loaded.size(), 9u);
  for (int i = 0; i < 8; i += 2) {
    ASSERT_NE(loaded[i], nullptr);
    EXPECT_EQ(loaded[i]->Pixels().Width(), 1) << "the frame, not the screen";
    EXPECT_EQ(loaded[i + 1], nullptr) << "data that cannot hold the picture is no picture";
  }
  ASSERT_NE(loaded[8], nullptr);
  EXPECT_TRUE(loaded[8]->Pixels().Empty());
  EXPECT_EQ(loaded[8]->Data(), wide) << "kept as read, so it is written back unchanged";
  // One line in all: the four PNGs that claim too much are dropped without a message, and just the
  // picture over the limit is reported.
  EXPECT_THAT(log, ElementsAre(testing::HasSubstr("picture \".PNG\" (" + std::to_string(wide.size()) +
                                                  " bytes) is larger than any this program draws")));
}

// The first content byte is the version. The record behind it is well formed, so the count of 0
// comes from the version 10 alone, and the load still returns true.
TEST(ChSetup, VersionTenOrBelowLoadsNothingAndCountsAsLoaded) {
  TChSetup setup;
  TBytes content{10};
  test::PutItem(content, 62, test::ChannelRecord({3, 300, "Drei", 49, 18, "DE"}));
  EXPECT_TRUE(Load(setup, test::LegacyContainer(content)));
  EXPECT_EQ(setup.GetChannelCount(), 0);
}

TEST(ChSetup, BadFilesReportThroughTheChangeListAndKeepWhatWasRead) {
  TChSetup setup;
  std::vector<std::string> logged;
  // The messages have to be copied inside the handler, because ChangeList is empty again by the
  // time the load returns.
  setup.OnChanged = [&](TCommonDB* sender) {
    auto& list = sender->ChangeList;
    logged.insert(logged.end(), list.begin(), list.end());
  };
  // An empty stream and no stream at all both fail silently: nothing reaches the change list.
  TMemoryStream empty;
  EXPECT_FALSE(setup.ReadChannelStream(&empty, "x"));
  EXPECT_FALSE(setup.ReadChannelStream(nullptr, "x"));
  EXPECT_TRUE(logged.empty());

  EXPECT_FALSE(Load(setup, test::Text("not a container")));
  EXPECT_THAT(logged, ElementsAre("invalid compression"));
  EXPECT_TRUE(setup.ChangeList.empty());

  logged.clear();
  TBytes content{11};
  test::PutItem(content, 62, test::ChannelRecord({3, 300, "Drei", 49, 18, "DE"}));
  // This item claims 500 bytes but far fewer follow, so reading breaks off here. Channel 3, read
  // before it, stays, which gives the count of 1 below.
  test::PutItem(content, 62, 500, test::ChannelRecord({5, 100, "Fuenf", 49, 18, "DE"}));
  TMemoryStream cut(test::LegacyContainer(content));
  EXPECT_FALSE(setup.ReadChannelStream(&cut, "/data/ch.dat"));
  EXPECT_THAT(logged, ElementsAre("Stream read error: /data/ch.dat"));
  EXPECT_EQ(setup.GetChannelCount(), 1);
}

TEST(ChSetup, LoadChannelFilesFromDisk) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "ch_setup_test";
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const TBytes& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (folder / name).string();
  };
  TChSetup setup;
  int cleared = 0;
  setup.OnCleared = [&](TChSetup&) { ++cleared; };
  // The missing file stands between two good ones to show that loading goes on after a failure.
  setup.ChannelFiles = {write("a.dat", test::ChannelFile({{3, 300, "Drei", 49, 18, "DE"}})),
                        (folder / "missing.dat").string(),
                        write("b.dat", test::ChannelFile({{5, 100, "Fuenf", 49, 18, "DE"}}))};
  // One file that loads is enough for true. With nothing but a missing file the result is false,
  // as checked further down.
  EXPECT_TRUE(setup.LoadChannelFiles());
  EXPECT_EQ(setup.GetChannelCount(), 2);
  EXPECT_FALSE(setup.Modified);
  EXPECT_FALSE(setup.Loading);
  // The clearing happens once for the whole list and not once for each file, or the second file
  // would wipe out the channels of the first.
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(setup.LoadChannelFile((folder / "missing.dat").string()));
  setup.ChannelFiles = {(folder / "missing.dat").string()};
  EXPECT_FALSE(setup.LoadChannelFiles());
  // The old channels are gone even though no new file could be loaded.
  EXPECT_EQ(setup.GetChannelCount(), 0);
  std::filesystem::remove_all(folder);
}

TEST(ChSetup, RemoveUnlistedChannelsIgnoresCaseAndLeavesNoGroupEntryBehind) {
  TChSetup setup;
  LoadStandard(setup);
  setup.LoadGroups({"group=[Alle]=3;5;7;9;"});
  setup.AllowedFileGroups = {"de", "CH"};
  // "de" matches both the "DE" of channel 3 and the "de" of channel 5, and "CH" matches channel 9.
  // Channel 7 with "AT" is removed and has to leave all three lists, since their entries point at
  // the channel object.
  setup.RemoveUnlistedChannels();
  EXPECT_THAT(Ids(setup.GetChannels()), ElementsAre(3, 5, 9));
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(3, 5, 9));
  EXPECT_THAT(Ids(setup.GetGroupedChannels()), ElementsAre(3, 5, 9));
}

TEST(ChSetup, GroupLinesRoundTripWithoutUnknownIds) {
  TChSetup setup;
  LoadStandard(setup);
  // The unknown id 999 and the non-number x are dropped, the line without the prefix is passed
  // over, a missing last semicolon does no harm, and a group without channels is kept.
  setup.LoadGroups({"group=[News]=3;999;5;", "other line", "group=[Favoriten]=9;x;3", "group=[Leer]="});
  ASSERT_EQ(setup.GetGroups().size(), 3u);
  EXPECT_EQ(setup.GetGroups()[0].Name, "News");
  EXPECT_THAT(Ids(*setup.GetGroups()[0].Channels), ElementsAre(3, 5));
  EXPECT_EQ(setup.GetGroups()[0].Channels->GetObject(1), setup.FindChannel(5, 0));
  EXPECT_EQ(setup.GetCurrentGroupIndex(), 0);
  EXPECT_FALSE(setup.Loading);
  // SaveGroups replaces what the list held, so this entry must not show up in the result.
  std::vector<std::string> lines{"stale"};
  setup.SaveGroups(lines);
  EXPECT_THAT(lines, ElementsAre("group=[News]=3;5;", "group=[Favoriten]=9;3;", "group=[Leer]="));
  // The saved lines are already in their final form, so loading and saving them again changes
  // nothing.
  setup.LoadGroups(lines);
  std::vector<std::string> again;
  setup.SaveGroups(again);
  EXPECT_EQ(again, lines);
}

TEST(ChSetup, GroupQueries) {
  TChSetup setup;
  LoadStandard(setup);
  // Without groups the current group is still a list that can be used, just an empty one, and its
  // index is -1.
  setup.LoadGroups({});
  EXPECT_EQ(setup.GetCurrentGroup()->GetCount(), 0);
  EXPECT_EQ(setup.GetCurrentGroupIndex(), -1);
  EXPECT_EQ(setup.IndexInCurrentGroup(3), 0) << "an empty current group answers 0";

  setup.LoadGroups({"group=[A]=3;5;", "group=[B]=5;9;"});
  EXPECT_TRUE(setup.IsChannelGrouped(9));
  EXPECT_FALSE(setup.IsChannelGrouped(7));
  EXPECT_EQ(setup.CountGroupsOf(5), 2);
  EXPECT_EQ(setup.FindGroupOfChannel(9), 1);
  EXPECT_EQ(setup.FindGroupOfChannel(7), -1);
  EXPECT_EQ(setup.IndexInCurrentGroup(5), 1);
  EXPECT_EQ(setup.IndexInCurrentGroup(9), -1);
  // The lists of the groups are joined in group order and channel 5 appears once for each group
  // that holds it.
  EXPECT_THAT(Ids(setup.GetGroupedChannels()), ElementsAre(3, 5, 5, 9));
  setup.SelectGroup(1);
  EXPECT_EQ(setup.IndexInCurrentGroup(9), 1);
  // Names are compared without regard to case: "a" deletes group A, so the second call finds
  // nothing left to delete.
  EXPECT_TRUE(setup.DeleteGroup("a"));
  EXPECT_FALSE(setup.DeleteGroup("A"));
  EXPECT_THAT(Ids(setup.GetGroupedChannels()), ElementsAre(5, 9));
}

// Two groups may share a name, so the group dialog works by position.
TEST(ChSetup, GroupsByPositionWithSharedNames) {
  TChSetup setup;
  LoadStandard(setup);
  setup.LoadGroups({"group=[News]=3;", "group=[News]=5;", "group=[Sport]=9;"});
  setup.SelectGroup(1);
  EXPECT_TRUE(setup.RenameGroup(0, "Kino"));
  EXPECT_FALSE(setup.RenameGroup(3, "x"));
  // The order becomes Kino, Sport, News. The selected group with channel 5 moves from index 1 to
  // 2, and the joined channel list has to be rebuilt in the new order.
  EXPECT_TRUE(setup.ExchangeGroups(1, 2));
  EXPECT_FALSE(setup.ExchangeGroups(2, 3));
  std::vector<std::string> lines;
  setup.SaveGroups(lines);
  EXPECT_THAT(lines, ElementsAre("group=[Kino]=3;", "group=[Sport]=9;", "group=[News]=5;"));
  EXPECT_EQ(setup.GetCurrentGroupIndex(), 2) << "the selected group is followed to its new place";
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(5));
  EXPECT_THAT(Ids(setup.GetGroupedChannels()), ElementsAre(3, 9, 5));
  // Sport goes, so the selected group slides from index 2 to 1. Index 2 is then one past the end
  // and is refused.
  EXPECT_TRUE(setup.DeleteGroupAt(1));
  EXPECT_FALSE(setup.DeleteGroupAt(2));
  EXPECT_EQ(setup.GetCurrentGroupIndex(), 1);
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(5));
  EXPECT_THAT(Ids(setup.GetGroupedChannels()), ElementsAre(3, 5));
}

TEST(ChSetup, SelectionNeverPointsAtAFreedGroup) {
  TChSetup setup;
  LoadStandard(setup);
  setup.LoadGroups({"group=[A]=3;", "group=[B]=5;", "group=[C]=9;"});
  setup.SelectGroup(2);
  EXPECT_TRUE(setup.DeleteGroup("A"));
  EXPECT_EQ(setup.GetCurrentGroupIndex(), 1) << "the same group, now one place up";
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(9));
  EXPECT_TRUE(setup.DeleteGroup("C"));
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(5)) << "group 0 once the current one went";
  setup.ClearGroups();
  EXPECT_EQ(setup.GetCurrentGroup()->GetCount(), 0);
  EXPECT_EQ(setup.GetCurrentGroupIndex(), -1);
  setup.LoadGroups({"group=[A]=3;"});
  // Clearing the channels drops the groups as well, since their entries would otherwise point at
  // freed channels.
  setup.ClearChannels();
  EXPECT_EQ(setup.GetCurrentGroup()->GetCount(), 0);
  EXPECT_TRUE(setup.GetGroups().empty());
}

// Stepping past the last group (or before the first) shows every channel, never an empty grid;
// only a set-up without any group has nothing to show.
TEST(ChSetup, AnIndexOutsideTheGroupsSelectsEveryChannel) {
  TChSetup setup;
  LoadStandard(setup);
  setup.LoadGroups({"group=[A]=3;", "group=[B]=9;5;"});
  // Just past the last group, just before the first, and far outside.
  for (const int outside : {2, -1, 7}) {
    setup.SelectGroup(outside);
    EXPECT_EQ(setup.GetCurrentGroupIndex(), -1) << outside;
    EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(3, 5, 7, 9)) << outside;
    EXPECT_EQ(setup.GetCurrentGroup()->GetObject(1), setup.FindChannel(5, 0));
    EXPECT_EQ(setup.IndexInCurrentGroup(7), 2);
  }
  setup.SelectGroup(1);
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(9, 5)) << "and back into a group";

  // A caller that rewrites the current group leaves the set-up's own channels alone.
  setup.SelectGroup(2);
  // The list of every channel is separate from the set-up's own list, so emptying it here must not
  // cost the set-up its four channels.
  setup.GetCurrentGroup()->Assign(TIntObjList());
  EXPECT_EQ(setup.GetChannelCount(), 4);
  setup.SelectGroup(2);
  EXPECT_EQ(setup.GetCurrentGroup()->GetCount(), 4) << "filled again when selected";

  // A freed channel leaves the list of every channel too.
  setup.AllowedFileGroups = {"de"};
  setup.RemoveUnlistedChannels();
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(3, 5));
  setup.ClearChannels();
  EXPECT_EQ(setup.GetCurrentGroup()->GetCount(), 0);
}

TEST(ChSetup, ACopyKeepsEveryChannelOrTheEmptyListAsSelected) {
  TChSetup source;
  LoadStandard(source);
  source.LoadGroups({"group=[A]=3;"});
  // There is one group, so index 1 lies outside and selects every channel. The index reads -1 both
  // in this state and without any group, so a copy cannot rely on the index alone to tell them
  // apart.
  source.SelectGroup(1);
  TChSetup copy;
  copy.Assign(source);
  EXPECT_EQ(copy.GetCurrentGroupIndex(), -1);
  EXPECT_THAT(Ids(*copy.GetCurrentGroup()), ElementsAre(3, 5, 7, 9));
  EXPECT_EQ(copy.GetCurrentGroup()->GetObject(0), copy.FindChannel(3, 0)) << "the copy's own channels";

  source.LoadGroups({});
  copy.Assign(source);
  EXPECT_EQ(copy.GetCurrentGroup()->GetCount(), 0) << "no group at all: the empty list";
  EXPECT_EQ(copy.GetCurrentGroupIndex(), -1);
}

TEST(ChSetup, DefaultGroupOnlyWithoutGroupedChannels) {
  TChSetup setup;
  LoadStandard(setup);
  // A single grouped channel is enough to refuse the default group and leave the existing groups
  // as they are.
  setup.LoadGroups({"group=[A]=3;"});
  EXPECT_FALSE(setup.CreateDefaultGroup("Standard", 49));
  EXPECT_EQ(setup.GetGroups()[0].Name, "A");
  // The unknown id 999 is dropped, so neither group holds a channel. Both are then replaced by the
  // default group.
  setup.LoadGroups({"group=[Leer]=", "group=[Auch leer]=999;"});
  EXPECT_TRUE(setup.CreateDefaultGroup("Standard", 49));
  ASSERT_EQ(setup.GetGroups().size(), 1u);
  EXPECT_EQ(setup.GetGroups()[0].Name, "Standard");
  // Channel 5 has KANUM 100 and channel 3 has 300, so 5 comes first. Channel 7 is left out for its
  // kind 10 and channel 9 for its country 43.
  EXPECT_THAT(Ids(*setup.GetCurrentGroup()), ElementsAre(5, 3)) << "country 49 without kind 10, by KANUM";
  EXPECT_EQ(setup.GetCurrentGroupIndex(), 0);
}

TEST(ChSetup, ChannelSetupMessageSentThenPosted) {
  TChSetup setup;
  std::vector<WPARAM> received;
  // The window can receive other messages too, so just the channel set-up message is recorded. Its
  // wParam is 0 when sent and 1 when posted.
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_QV_CHANNELSETUP) received.push_back(wParam);
    return LRESULT{0};
  });
  setup.RegisterWindow(window);
  setup.NotifyChannelSetup(false);
  EXPECT_THAT(received, ElementsAre(0u)) << "sent: handled before the call returns";
  setup.NotifyChannelSetup(true);
  EXPECT_THAT(received, ElementsAre(0u)) << "posted: only queued";
  // The posted message reaches the handler once the queue is worked off.
  ProcessMessages();
  EXPECT_THAT(received, ElementsAre(0u, 1u));
  // The window is unregistered before it is destroyed, so the set-up never holds a dead handle.
  setup.UnregisterWindow(window);
  DeallocateHWnd(window);
}

TEST(ChSetup, AssignMakesAnIndependentCopy) {
  // Held by pointer so that the source can be destroyed before the copy is examined, which would
  // expose anything the two still shared.
  auto source = std::make_unique<TChSetup>();
  TBytes logo;
  test::PutItem(logo, 65, LongPicture(".PNG", test::EncodePng(test::PositionPicture(1, 1))));
  ASSERT_TRUE(Load(*source, test::ChannelFile({{3, 300, "Drei", 49, 18, "DE"}, {5, 100, "Fuenf", 49, 18, "DE"}}, logo)));
  source->ExtraText = "extra";
  source->HeaderText2 = "zwei";
  source->LoadGroups({"group=[A]=3;", "group=[B]=5;3;"});
  source->SelectGroup(1);

  TChSetup copy;
  copy.Assign(*source);
  // Kept for comparing addresses alone, since the logo itself is freed with the source on the next
  // line.
  const TExtPicture* sourceLogo = source->GetLogos()[0].get();
  source.reset();
  EXPECT_EQ(copy.GetChannelCount(), 2);
  EXPECT_EQ(copy.ExtraText, "extra");
  EXPECT_EQ(copy.HeaderText2, "zwei");
  EXPECT_EQ(copy.GetCurrentGroupIndex(), 1);
  EXPECT_THAT(Ids(*copy.GetCurrentGroup()), ElementsAre(5, 3));
  EXPECT_EQ(copy.GetCurrentGroup()->GetObject(0), copy.FindChannel(5, 0));
  TChannel& channel = *copy.FindChannel(3, 0);
  const TExtPicture* fetched = nullptr;
  channel.OnGetLogo(channel, 0, fetched);
  EXPECT_EQ(fetched, copy.GetLogos()[0].get()) << "the copy's channels use the copy's logos";
  EXPECT_NE(fetched, sourceLogo);
  EXPECT_TRUE(copy.Modified);
}

}  // namespace
}  // namespace qv
