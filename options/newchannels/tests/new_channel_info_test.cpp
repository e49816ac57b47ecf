/*
 * Runs the window through whole reloads and checks both what it lists and which files it leaves
 * behind. Changes builds two channel sets, starts the modal window and closes it from a timer,
 * recording on the way whether it was shown and how tall it was; most tests only compare its
 * result. The fixture points the public data root, the log and the postal files at one temporary
 * folder, and the last two tests use the auto-close check and the id-list writer directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QScrollBar>
#include <QTimer>

#include "download/inventory/file_control.h"
#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "options/newchannels/channel_id_list.h"
#include "options/newchannels/frm_new_channel_user_info.h"
#include "options/postal/postal_writer.h"
#include "options/postal/postals.h"
#include "ui/buttons/speed_button97.h"
#include "platform/core/clock.h"
#include "platform/core/whole_file.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A wall clock that stands still until moved.
class TStillClock {
public:
  void Advance(double seconds) { wall_ += static_cast<std::int64_t>(seconds * 1000); }

private:
  // Declared before override_, whose callbacks read it: it is initialized before them and outlives
  // them.
  std::int64_t wall_ = 1'765'800'000'000;
  ScopedClockOverride override_{{[this] { return wall_; }, [this] { return wall_; }}};
};

class NewChannelInfoTest : public MarkDialogTest {
protected:
  NewChannelInfoTest() {
    // The public root is a global, so its old value is kept for the destructor; otherwise later
    // tests would write into a deleted folder.
    savedPublic_ = GlobalPaths.PublicDataRoot;
    GlobalPaths.PublicDataRoot = publicRoot_.Path();
    SetLogFileName(publicRoot_.Path() + "/log.txt");
    inventory_.LineFolder = publicRoot_.Path();
  }
  ~NewChannelInfoTest() override {
    // The destructor body runs before publicRoot_ is deleted, so the log has left the folder by
    // then.
    SetLogFileName("");
    GlobalPaths.PublicDataRoot = savedPublic_;
  }

  // The set-up of channels with these ids (KANUM 100 + id, "Sender <id>", long name "Lang <id>").
  static void Load(TChSetup& Channels, const std::vector<int>& Ids) {
    std::vector<test::TChannelEntry> entries;
    for (int id : Ids) entries.push_back({id, 100 + id, "Sender " + std::to_string(id), 49, 18, "DE"});
    TMemoryStream stream(test::ChannelFile(entries));
    Channels.LoadFromStream(&stream);
    for (int i = 0; i < Channels.GetChannelCount(); ++i)
      Channels.GetChannel(i)->NameLong = "Lang " + std::to_string(Channels.GetChannel(i)->ID);
  }

  // The lines the window lists for a reload from Before to After; the window counts as shown
  // when it ran modally.
  std::vector<std::string> Changes(const std::vector<int>& Before, const std::vector<int>& After,
                                   TNewChannelServices Services = {}) {
    TChSetup before, after;
    Load(before, Before);
    Load(after, After);
    TfrmNewChannelUserInfo window(Services);
    window.SetOldChannels(before);
    shown_ = false;
    heightBefore_ = window.NormalHeight;
    // The timer fires inside the modal window's event loop, the only place from which the window
    // can be examined and closed while ShowChanges is still waiting.
    QTimer::singleShot(0, [&] {
      // If no window was opened, the timer fires later, from processEvents, and must leave shown_
      // false.
      if (QApplication::activeModalWidget() != &window) return;
      shown_ = true;
      shownHeight_ = window.NormalHeight;
      horizontalBar_ = window.mmo->horizontalScrollBar()->isVisible();
      SaveSnapshot(RenderWidget(window), "new_channels");
      window.btnOK->click();
    });
    window.ShowChanges(after, &settings_);
    // Lets a timer that is still pending run now, while the window and the locals it refers to
    // exist.
    QApplication::processEvents();
    const QString text = window.mmo->toPlainText();
    std::vector<std::string> lines;
    // Splitting an empty text would give one empty line instead of none.
    if (!text.isEmpty())
      for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    return lines;
  }

  std::string UserCopy() const { return folder_.Path() + "/kanum.txt"; }
  std::string PublicCopy() const { return publicRoot_.Path() + "/kanum.txt"; }
  std::string Log() const { return TryReadWholeFileText(publicRoot_.Path() + "/log.txt").value_or(""); }

  TempFolder publicRoot_;
  TFileControl inventory_;
  bool shown_ = false;
  int heightBefore_ = 0, shownHeight_ = 0;
  bool horizontalBar_ = false;

private:
  std::string savedPublic_;
};

TEST_F(NewChannelInfoTest, ListsAddedAndRemovedChannels) {
  // Channels 5 and 4 arrive in that order but are expected sorted by id.
  const std::vector<std::string> lines = Changes({1, 2, 3}, {2, 3, 5, 4});
  EXPECT_TRUE(shown_);
  EXPECT_EQ(lines, (std::vector<std::string>{language_.GetText(114170020), " Sender 4  (Lang 4)", " Sender 5  (Lang 5)",
                                             "", language_.GetText(114170010), "  Sender 1    (Lang 1)"}));
  // Only removed channels: no empty first line.
  EXPECT_EQ(Changes({1, 2}, {2}), (std::vector<std::string>{language_.GetText(114170010), "  Sender 1    (Lang 1)"}));
}

TEST_F(NewChannelInfoTest, NoChangeShowsNothingButWritesTheIdList) {
  // Takes away any copy already there, so the file found afterwards was written by this reload.
  fs::remove(UserCopy());
  // The same ids in another order are no change.
  EXPECT_TRUE(Changes({1, 2}, {2, 1}).empty());
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(fs::exists(UserCopy()));
  EXPECT_TRUE(fs::exists(PublicCopy()));
  // Without the edition's switch nothing is shown either, and the list is still written.
  fs::remove(PublicCopy());
  // Channel 2 was added, so only the switch keeps the window closed.
  EXPECT_TRUE(Changes({1}, {1, 2}, {.ChannelChangeInfo = false}).empty());
  EXPECT_FALSE(shown_);
  EXPECT_TRUE(fs::exists(PublicCopy()));
}

TEST_F(NewChannelInfoTest, RemovedChannelsOnlyBelow500) {
  std::vector<int> before, after499, after500;
  for (int id = 1; id <= 501; ++id) before.push_back(id);
  after499.assign(before.begin() + 2, before.begin() + 501);  // 3..501: 499 channels
  after500.assign(before.begin() + 1, before.begin() + 501);  // 2..501: 500 channels
  // Channels 1 and 2 went: a heading and two channels make 3 lines.
  EXPECT_EQ(Changes(before, after499).size(), 3u);
  // Channel 1 went, but with 500 channels left the removed ones are not listed and no line
  // remains.
  EXPECT_TRUE(Changes(before, after500).empty());
  EXPECT_FALSE(shown_);
}

TEST_F(NewChannelInfoTest, LongListsMakeTheWindowTaller) {
  // Channels 2 to 8 are seven lines, and the heading is the eighth.
  Changes({1}, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(shownHeight_, heightBefore_) << "8 lines";
  Changes({1}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(shownHeight_, heightBefore_ + 200) << "9 lines";
  EXPECT_FALSE(horizontalBar_) << "the list scrolls only up and down";
}

TEST_F(NewChannelInfoTest, AddedChannelsOutsideTheUsersLineupAreLeftOut) {
  TPostalHeadEnd headEnd;
  headEnd.Id = 77;
  headEnd.Lineups = {{lkDigital, {{25001, 1}}, false}};
  TPostalBytes payload;
  // The region record ties postal code 80331 to head-end 77; without it the region would select
  // nothing and the filter would not apply.
  AppendPostalRecord(payload, 1, ZipRegionBody(80331, {77}));
  AppendPostalRecord(payload, 2, HeadEndBody(headEnd));
  const TPostalBytes file = PackPostalFile(payload);
  // The group number is the postal code divided by 500 without remainder: 80331 / 500 = 160.
  std::ofstream(publicRoot_.Path() + "/" + PostalFileName(160, 46000), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The inventory learns of the file by scanning, so this must follow the writing.
  inventory_.ScanLineFiles();
  settings_.DownloadValue124 = 80331;
  settings_.DownloadValue123 = 77;
  settings_.DownloadFlag125 = lkDigital;
  const TNewChannelServices services{.ChannelChangeInfo = true, .HeadEndSelection = true, .Inventory = &inventory_};
  // Only 25000 is missing from the result: it lies between 20001 and 39999 and is not in the
  // line-up, whereas 20000 and 40000 are outside that range.
  EXPECT_EQ(Changes({1}, {1, 20000, 25000, 25001, 40000}, services),
            (std::vector<std::string>{language_.GetText(114170020), " Sender 20000  (Lang 20000)",
                                      " Sender 25001  (Lang 25001)", " Sender 40000  (Lang 40000)"}));
  // A head-end the file does not hold: every added channel.
  settings_.DownloadValue123 = 78;
  // The heading and channel 25000, which the filter dropped before.
  EXPECT_EQ(Changes({1}, {1, 25000}, services).size(), 2u);
}

TEST_F(NewChannelInfoTest, ClosesItselfAfterTwoHours) {
  // Must precede the window, which reads its creation time from this clock.
  TStillClock clock;
  TfrmNewChannelUserInfo window({});
  // 0.08333 days are 7199.712 seconds: the first check comes at 7198.712, the second at 7200.712.
  clock.Advance(0.08333 * 86400 - 1);
  window.CheckAutoClose();
  EXPECT_EQ(window.ModalResult, mrNone);
  clock.Advance(2);
  window.CheckAutoClose();
  EXPECT_EQ(window.ModalResult, mrOk);
}

TEST_F(NewChannelInfoTest, ChannelIdListFile) {
  TChSetup channels;
  Load(channels, {42, 7});
  // Replaces the 142 that Load gave it, so that the padding to seven digits shows with a short
  // number.
  channels.FindChannel(42, 0)->Kanum = 42;
  channels.FindChannel(7, 0)->NameLong = "Süd|West";
  ASSERT_TRUE(WriteChannelIdList(&channels, false));
  const std::string text = ReadWholeFileText(UserCopy());
  EXPECT_EQ(text, ReadWholeFileText(PublicCopy()));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "// Quorvane TV-channel list");
  EXPECT_NE(text.find("\r\n// more informations about KANUM-system at  https://"), std::string::npos);
  // Channel 7 keeps its KANUM 100 + 7 = 107. The ü is the single byte FC in the code page, and the
  // bar in the name is written as it stands. The literal is split because the d after FC would be
  // read as another hex digit.
  EXPECT_NE(text.find("\r\n0000042|Sender 42|Lang 42\r\n0000107|Sender 7|S\xFC" "d|West\r\n"), std::string::npos) << text;
  EXPECT_NE(Log().find("recreated kanum file"), std::string::npos);

  // Both copies there: nothing written, no log line.
  SetLogFileName(publicRoot_.Path() + "/log2.txt");
  // Other channels than before, so an unwanted rewrite would change the text compared below.
  Load(channels, {1});
  EXPECT_TRUE(WriteChannelIdList(&channels, false));
  EXPECT_EQ(ReadWholeFileText(UserCopy()), text);
  EXPECT_FALSE(fs::exists(publicRoot_.Path() + "/log2.txt"));

  // A read-only copy is replaced; a copy that cannot be written fails, the other is written.
  fs::permissions(UserCopy(), fs::perms::owner_read, fs::perm_options::replace);
  // This folder does not exist, so the public copy fails while the read-only user copy must still
  // be replaced.
  GlobalPaths.PublicDataRoot = publicRoot_.Path() + "/missing";
  EXPECT_FALSE(WriteChannelIdList(&channels, true));
  EXPECT_NE(ReadWholeFileText(UserCopy()).find("0000101|Sender 1"), std::string::npos);
  // Without a set-up there is nothing to write, which counts as success even with Force.
  EXPECT_TRUE(WriteChannelIdList(nullptr, true));
}

}  // namespace
}  // namespace qv
