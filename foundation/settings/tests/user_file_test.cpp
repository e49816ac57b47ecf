/*
 * Drives TUser's saving, loading and backup restoring against real files in a temporary folder
 * made anew for each test. The usual path is to write a file, through SaveToFile or by packing
 * bytes by hand, then read it with a second TUser or unpack it and walk its items. The fixture
 * owns the folder, the log and the clock, and users from MakeUser share them, so log lines add up
 * and time stands still until a test moves it. Making a user reads nothing: a test calls Load
 * itself, and RestoreBackup follows a failed Load.
 */
#include "foundation/codecs/compressor.h"
#include "foundation/settings/user.h"
#include "foundation/settings/user_setting_tags.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using Bytes = std::vector<std::uint8_t>;

// Merges the call operators of several lambdas into one visitor, so std::visit picks the lambda by
// the alternative's type. An alternative that no lambda accepts stops the build, so a new setting
// type cannot be forgotten here.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} deduce its arguments; closure types have no names that could be written
// out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

void WriteBytes(const fs::path& file, const Bytes& bytes) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be read right after. Earlier content is truncated.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A settings file of our own making: version 7, the given items, packed like config.dat.
Bytes PackedContent(const Bytes& items) {
  // Fills the whole buffer with 7, then the copy overwrites everything but index 0. Six bytes of
  // items give seven bytes, of which the first stays 7, the version.
  Bytes content(1 + items.size(), 7);
  std::copy(items.begin(), items.end(), content.begin() + 1);
  TCompressor().PackStream(content, TCompressor::ModeCompressedScrambled);
  return content;
}

// One item is the tag in two bytes, the length in four, both low byte first, then the payload.
// Item(5, "") is therefore 5 0 0 0 0 0.
Bytes Item(std::uint16_t tag, std::string_view payload) {
  Bytes item;
  AppendWideTagItem(item, tag, payload);
  return item;
}

// Takes the left side by value and appends to it, so a chain of items ends up in the file in the
// order it is written.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class UserFileTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "qv-user-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    dat_ = folder_ / "config.dat";
    bak_ = folder_ / "config.bak";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A user on this folder's files whose log lines are kept.
  std::unique_ptr<TUser> MakeUser(bool withBackup = true) {
    // Sets names and the log callback but loads nothing, so the user still has its defaults on
    // return.
    auto user = std::make_unique<TUser>();
    user->FileName = dat_.string();
    // An empty backup name makes a save leave no backup behind.
    user->BackupFileName = withBackup ? bak_.string() : std::string();
    // Users of one test share this key, so a password protected by one can be read by the next.
    // The tests about missing keys replace the name.
    user->SecretKeyFileName = (folder_ / "keys" / "secret.key").string();
    // Captures the fixture, so the user must not outlive the test. to_string prints the kind as a
    // number: kind 1 gives "1 userfile no filename!".
    user->OnLog = [this](TUser*, std::uint8_t kind, const std::string& text) {
      log_.push_back(std::to_string(kind) + " " + text);
    };
    return user;
  }

  // A settings file holding StartCount = count.
  void SaveWithStartCount(const fs::path& file, int count) {
    // No backup name here, so preparing one file does not create or replace config.bak. The ASSERT
    // below ends this helper and not the test that called it.
    auto user = MakeUser(false);
    user->FileName = file.string();
    user->StartCount = count;
    ASSERT_TRUE(user->SaveToFile());
  }

  // The start sequence: load, else restore the backup and load again.
  int StartLoad(TUser& user) {
    // The short circuit keeps the order: the backup is touched only after a failed load, and the
    // second load runs only if something was restored. The caller sees the outcome through
    // StartCount.
    if (!user.Load() && user.RestoreBackup()) user.Load();
    return user.StartCount;
  }

  // Joins the lines of every user made so far in the test, so a check can also match what an
  // earlier user logged.
  std::string Log() const { return testing::PrintToString(log_); }

  // The payload of the tag's item in the settings file; empty when there is none.
  std::string StoredPayload(std::uint16_t tag, const fs::path& file) const {
    // Works on a copy in memory, so the file stays packed. Reading starts at offset 1, behind the
    // version byte.
    Bytes content = ReadWholeFile(file);
    TCompressor().UnpackStream(content);
    TWideTagItemReader reader(content, 1);
    TWideTagItem item;
    std::string payload;
    // Runs through to the end, so the last of several items with the same tag wins.
    while (reader.Next(item))
      if (item.Tag == tag) payload = PayloadText(item.Payload);
    return payload;
  }

  // Milliseconds: 3'600'000 more is one hour. Declared before clock_, so it has its value before
  // the lambdas can be called.
  std::int64_t now_ = 1'700'000'000'000;
  // The lambdas read now_ at each call, so a test moves time by changing that field.
  ScopedClockOverride clock_{{[this] { return now_; }, [this] { return now_; }}};
  fs::path folder_, dat_, bak_;
  std::vector<std::string> log_;
};

TEST_F(UserFileTest, EveryTagSurvivesASaveAndALoad) {
  auto saved = MakeUser();
  // A value unlike the default for every setting.
  for (const TUserSettingTag& tag : UserSettingTags()) {
    // The tag number goes into the value, so two settings swapped between save and load show up as
    // a difference.
    const std::string n = std::to_string(tag.Tag);
    // The number types are shifted away from their defaults. Tag 53 gets 110 - 5300000 = -5299890,
    // which needs all four bytes and the sign. A byte grows by 1 to 200, so it cannot wrap round
    // to its default: tag 6 gets 20 + 1 + 6 = 27. The lists end in an empty line or repeat a
    // channel, which must survive as well.
    std::visit(Overloaded{
                   [&](const TUserSetting<TUser::TLines>& s) { (*saved).*s.Field = {"Zeile " + n, "zwei ä", ""}; },
                   [&](const TUserSetting<std::string>& s) { (*saved).*s.Field = "Text " + n + " ü€"; },
                   [&](const TUserSetting<std::int32_t>& s) { (*saved).*s.Field = s.Default - 100000 * tag.Tag; },
                   [&](const TUserSetting<bool>& s) { (*saved).*s.Field = !s.Default; },
                   [&](const TUserSetting<std::uint8_t>& s) { (*saved).*s.Field = std::uint8_t(s.Default + 1 + tag.Tag % 200); },
                   [&](const TUserSetting<TDateTime>& s) { (*saved).*s.Field = s.Default + tag.Tag + 0.25; },
                   [&](const TUserSetting<TChannelNumberLines>& s) { (*saved).*s.Field = {"5=" + n, "ohne", "5=2"}; },
               },
               tag.Setting);
  }
  ASSERT_TRUE(saved->SaveToFile());

  // A second user, so the values compared below can have come only from the file.
  auto loaded = MakeUser();
  ASSERT_TRUE(loaded->Load());
  for (const TUserSettingTag& tag : UserSettingTags())
    std::visit([&](const auto& s) { EXPECT_EQ((*loaded).*s.Field, (*saved).*s.Field) << "tag " << tag.Tag; }, tag.Setting);
  // A save adds the running time to the stored usage. The clock has not moved, so the value comes
  // back unchanged.
  EXPECT_EQ(loaded->StoredUsage, UsageTimeTag + 0.25);
  // Tag 41 is the proxy password, which must not reach the log.
  EXPECT_THAT(Log(), Not(HasSubstr("Text 41")));
}

TEST_F(UserFileTest, TextsTheCodePageCannotHoldReadBackExactly) {
  auto saved = MakeUser();
  // The Polish letter U+0142 is not in Windows-1252, while the umlaut and the euro sign below are.
  // Both kinds must come back as the same UTF-8.
  saved->SkinFileName = "/home/\u0142ukasz/skins/Blau.skn";
  saved->ChannelGroupLines = {"Polska \u0142", "Sport \u00e4"};
  saved->LastSearchText = "Bl\u00e4tter \u20ac";
  ASSERT_TRUE(saved->SaveToFile());

  auto loaded = MakeUser();
  ASSERT_TRUE(loaded->Load());
  EXPECT_EQ(loaded->SkinFileName, saved->SkinFileName);
  EXPECT_EQ(loaded->ChannelGroupLines, saved->ChannelGroupLines);
  EXPECT_EQ(loaded->LastSearchText, saved->LastSearchText);
  // What the code page holds stays in its form, for older readers.
  EXPECT_EQ(StoredPayload(51, dat_), "Bl\xE4tter \x80");
}

// A settings file written byte by byte: a plain container (not compressed, not scrambled, no
// password), the version byte, and items of every type.
const Bytes HandMadeHeader = {0xB0, 0x51, 0x56, 0x72, 0, 0, 0, 7};
// Each row is tag, length and payload, low byte first: 0x39 0x30 is 0x3039 = 12345. The length
// must match the payload: "Sport=1,2" and "Kinder=3" with their line ends take 11 + 10 = 21 bytes.
// Keep the rows in ascending tag order and in the form a save writes, because the test expects
// them back byte for byte.
const std::vector<Bytes> HandMadeItems = {
    {2, 0, 21, 0, 0, 0, 'S', 'p', 'o', 'r', 't', '=', '1', ',', '2', '\r', '\n',  // channel groups
     'K', 'i', 'n', 'd', 'e', 'r', '=', '3', '\r', '\n'},
    {3, 0, 11, 0, 0, 0, 'B', 'l', 0xE4, 't', 't', 'e', 'r', '.', 's', 'k', 'n'},  // skin, Windows-1252
    {4, 0, 4, 0, 0, 0, 0x39, 0x30, 0, 0},                                          // postal code 12345
    {5, 0, 4, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF},                                    // country -2
    {6, 0, 1, 0, 0, 0, 33},                                                        // colour set
    {12, 0, 1, 0, 0, 0, 0},                                                        // details on click off
    {18, 0, 1, 0, 0, 0, 1},                                                        // maximised
    {25, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0x50, 0xA4, 0xE6, 0x40},                       // 46370.5
    {26, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x40},                             // usage 2.25 days
    {33, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F},                             // 0.5
    {51, 0, 6, 0, 0, 0, 'T', 'a', 't', 'o', 'r', 't'},                             // last search
    {100, 0, 6, 0, 0, 0, '5', '=', '0', '7', '\r', '\n'},                          // channel numbers
};
// Readable, but outside the byte-for-byte comparison. They follow tag 100 in the file, so loading
// must also cope with tags out of order.
const std::vector<Bytes> HandMadeOddItems = {
    {53, 0, 2, 0, 0, 0, 150, 0},                // cell scale, 2 bytes: the low bytes of 150
    {110, 0, 4, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF},  // multi-monitor mode: the first byte only
    {200, 0, 3, 0, 0, 0, 1, 2, 3},              // no such tag: skipped
    {111, 0, 0, 0, 0, 0},                        // no payload: the default stays
};

TEST_F(UserFileTest, AHandMadeFileReadsAndItsItemsAreWrittenTheSameWay) {
  Bytes file = HandMadeHeader;
  for (const auto* items : {&HandMadeItems, &HandMadeOddItems})
    for (const Bytes& item : *items) file = file + item;
  WriteBytes(dat_, file);

  auto user = MakeUser();
  ASSERT_TRUE(user->Load());
  EXPECT_EQ(user->ChannelGroupLines, (TUser::TLines{"Sport=1,2", "Kinder=3"}));
  // The single byte 0xE4 has become the two UTF-8 bytes C3 A4.
  EXPECT_EQ(user->SkinFileName, "Bl\xC3\xA4tter.skn");
  EXPECT_EQ(user->PostalCode, 12345);
  EXPECT_EQ(user->CountryId, -2);
  EXPECT_EQ(user->ColorSetId, 33);
  EXPECT_FALSE(user->DetailOnClick);
  EXPECT_TRUE(user->MainWindowMaximized);
  EXPECT_EQ(user->DownloadStamp25, 46370.5);
  EXPECT_EQ(user->StoredUsage, 2.25);
  EXPECT_EQ(user->FavDefaultTo, 0.5);
  EXPECT_EQ(user->LastSearchText, "Tatort");
  EXPECT_EQ(user->ChannelNumbers.Lines(), (TUser::TLines{"5=07"}));
  EXPECT_EQ(user->CellScale, 150);
  EXPECT_EQ(user->MultiMonitorMode, 2);
  EXPECT_TRUE(user->LeftPanelVisible);
  EXPECT_EQ(user->SplitHeight, 100) << "a setting the file does not hold keeps its default";

  // The save replaces the plain container with a packed one, so the content is unpacked before its
  // items are compared.
  ASSERT_TRUE(user->SaveToFile());
  Bytes content = ReadWholeFile(dat_);
  TCompressor().UnpackStream(content);
  std::vector<Bytes> written;
  TWideTagItemReader reader(content, 1);
  TWideTagItem item;
  while (reader.Next(item)) {
    Bytes whole;
    AppendWideTagItem(whole, item.Tag, item.Payload);
    // Builds the item again with its header and keeps it if it is one of the hand-made rows. The
    // other settings, written with their defaults, are passed over, so the comparison below needs
    // every row, once and in order.
    if (std::find(HandMadeItems.begin(), HandMadeItems.end(), whole) != HandMadeItems.end()) written.push_back(whole);
  }
  EXPECT_EQ(written, HandMadeItems);
}

TEST_F(UserFileTest, TheFileIsAModeTwoContainerWithEveryTagInAscendingOrder) {
  ASSERT_TRUE(MakeUser()->SaveToFile());
  Bytes content = ReadWholeFile(dat_);
  // Guards the two header reads below, which must come before UnpackStream replaces the container
  // with its content.
  ASSERT_GE(content.size(), 7u);
  EXPECT_EQ(content[4], 1);  // compressed
  EXPECT_EQ(content[5], 1);  // scrambled, level 1
  EXPECT_EQ(TCompressor().UnpackStream(content), TCompressor::ModeCompressedScrambled);
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content[0], 7);

  std::vector<int> expected;
  const std::vector<int> unwritten = {0, 9, 13, 24, 56, 59, 70, 72, 82, 84, 85, 86, 87, 88, 90, 98, 118};
  // Tags 1 to 132 without the 16 gaps in that range leave 116 items; the 0 in the list lies
  // outside the loop.
  for (int tag = 1; tag <= 132; ++tag)
    if (std::find(unwritten.begin(), unwritten.end(), tag) == unwritten.end()) expected.push_back(tag);
  std::vector<int> written;
  TWideTagItemReader reader(content, 1);
  TWideTagItem item;
  while (reader.Next(item)) written.push_back(item.Tag);
  // Shows that reading stopped at the end of the content and not at an item cut short.
  EXPECT_FALSE(reader.Truncated());
  EXPECT_EQ(written, expected);
}

TEST_F(UserFileTest, TwoSavesInOneRunAccumulateTheUsageTime) {
  auto first = MakeUser();
  first->StoredUsage = 1.0;
  ASSERT_TRUE(first->SaveToFile());

  auto user = MakeUser();
  ASSERT_TRUE(user->Load());
  EXPECT_EQ(user->StoredUsage, 1.0);
  // One hour before the first save and two more before the second must add up to three: 1 + 3/24 =
  // 1.125. Adding the whole run time at each save would count the first hour twice and give 1 +
  // 4/24.
  now_ += 3'600'000;
  ASSERT_TRUE(user->SaveToFile());
  now_ += 2 * 3'600'000;
  ASSERT_TRUE(user->SaveToFile());

  auto reread = MakeUser();
  ASSERT_TRUE(reread->Load());
  EXPECT_NEAR(reread->StoredUsage, 1.0 + 3.0 / 24, 1e-9);
}

TEST_F(UserFileTest, SavingKeepsThePreviousFileAsTheBackupUnlessThereIsNoBackupName) {
  SaveWithStartCount(dat_, 1);
  auto user = MakeUser();
  user->StartCount = 2;
  ASSERT_TRUE(user->SaveToFile());
  auto backup = MakeUser(false);
  ASSERT_TRUE(backup->LoadFromFile(bak_.string()));
  EXPECT_EQ(backup->StartCount, 1);
  // Counts the folder's entries: the settings file and its backup.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2) << "no temporary file left";

  // Removed first, so that a backup found afterwards could come only from the save without a
  // backup name.
  fs::remove(bak_);
  ASSERT_TRUE(MakeUser(false)->SaveToFile());
  EXPECT_FALSE(fs::exists(bak_));
}

TEST_F(UserFileTest, WithoutAFileNameNothingIsReadOrWritten) {
  auto user = MakeUser();
  user->FileName.clear();
  EXPECT_FALSE(user->SaveToFile());
  EXPECT_FALSE(user->Load());
  EXPECT_EQ(log_, (std::vector<std::string>{"1 userfile no filename!", "1 userfile no filename!"}));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(UserFileTest, AFailedWriteLeavesTheFilesAsTheyWere) {
  SaveWithStartCount(dat_, 1);
  auto user = MakeUser();
  user->FileName = (folder_ / "missing" / "config.dat").string();
  EXPECT_FALSE(user->SaveToFile());
  EXPECT_THAT(Log(), HasSubstr("attempted to write userfile:" + user->FileName));
  // The temporary pointer lives until the end of the full expression, so the reference passed to
  // StartLoad stays valid during the call.
  EXPECT_EQ(StartLoad(*MakeUser()), 1);
}

TEST_F(UserFileTest, MissingFilesAndTheBackup) {
  // Neither file: defaults, both names logged, nothing restored.
  {
    auto user = MakeUser();
    EXPECT_FALSE(user->Load());
    EXPECT_FALSE(user->RestoreBackup());
    EXPECT_EQ(user->StartCount, 0);
    EXPECT_THAT(Log(), HasSubstr("0 file not existing:" + dat_.string()));
    EXPECT_THAT(Log(), HasSubstr("0 file not existing:" + bak_.string()));
  }
  // Only the backup: the first load fails, the backup becomes the settings file.
  SaveWithStartCount(bak_, 4);
  {
    auto user = MakeUser();
    EXPECT_FALSE(user->Load());
    EXPECT_TRUE(user->RestoreBackup());
    EXPECT_TRUE(user->Load());
    EXPECT_EQ(user->StartCount, 4);
    EXPECT_TRUE(fs::exists(dat_));
    // Restoring moves the backup, it does not copy it.
    EXPECT_FALSE(fs::exists(bak_));
  }
  // The folder is missing.
  auto user = MakeUser();
  user->FileName = (folder_ / "gone" / "config.dat").string();
  EXPECT_FALSE(user->Load());
  EXPECT_THAT(Log(), HasSubstr("1 userfile path not existing: " + (folder_ / "gone").string() + "/!"));
}

TEST_F(UserFileTest, AHalfValidFileFailsAndTheGoodBackupIsUsedWhileTheDamagedOneIsKeptAside) {
  SaveWithStartCount(bak_, 4);
  Bytes startCount(4, 0);
  startCount[0] = 9;
  // A complete StartCount item is followed by one with tag 42 that announces 100 bytes and has
  // two. The load takes the 9, then fails, and the step in the log is the tag it failed at.
  const Bytes halfValid = PackedContent(Item(23, std::string_view(reinterpret_cast<const char*>(startCount.data()), 4)) +
                                        Bytes{42, 0, 100, 0, 0, 0, 1, 2});
  WriteBytes(dat_, halfValid);

  auto user = MakeUser();
  EXPECT_FALSE(user->Load());
  EXPECT_EQ(user->StartCount, 9);  // what was read stays until the backup replaces it
  EXPECT_THAT(Log(), HasSubstr("0 Decryption error: " + dat_.string() + " / step:42"));
  EXPECT_TRUE(user->RestoreBackup());
  EXPECT_TRUE(user->Load());
  EXPECT_EQ(user->StartCount, 4);
  EXPECT_EQ(ReadWholeFile(folder_ / "config.dat.damaged"), halfValid);

  // The next save makes the good file the backup, never the damaged one.
  ASSERT_TRUE(user->SaveToFile());
  auto backup = MakeUser(false);
  ASSERT_TRUE(backup->LoadFromFile(bak_.string()));
  EXPECT_EQ(backup->StartCount, 4);
}

TEST_F(UserFileTest, WithoutABackupRestoringTouchesNothing) {
  const Bytes damaged{'n', 'o', ' ', 's', 'e', 't', 't', 'i', 'n', 'g', 's'};
  WriteBytes(dat_, damaged);
  auto user = MakeUser();
  EXPECT_FALSE(user->Load());
  // The damaged file may be set aside only when there is a backup to take its place; otherwise the
  // user would be left with no file at all.
  EXPECT_FALSE(user->RestoreBackup());
  EXPECT_EQ(ReadWholeFile(dat_), damaged);
  EXPECT_FALSE(fs::exists(folder_ / "config.dat.damaged"));
}

TEST_F(UserFileTest, DataThatIsNoSettingsFileFailsToLoad) {
  SaveWithStartCount(bak_, 4);
  WriteBytes(dat_, Bytes{'n', 'o', ' ', 's', 'e', 't', 't', 'i', 'n', 'g', 's'});
  auto user = MakeUser();
  EXPECT_EQ(StartLoad(*user), 4);
  EXPECT_TRUE(fs::exists(folder_ / "config.dat.damaged"));
}

TEST_F(UserFileTest, ACrashBeforeTheRenamesKeepsTheOldFile) {
  SaveWithStartCount(dat_, 1);
  // Carries the form of a save's temporary name. Loading must ignore it, and the next successful
  // save clears it away.
  const fs::path leftover = folder_ / ".config.dat.tmp-Q1x2Zz";
  WriteBytes(leftover, Bytes{0xB0, 'Q', 'V'});  // cut short by the crash
  EXPECT_EQ(StartLoad(*MakeUser()), 1);

  auto user = MakeUser();
  user->StartCount = 2;
  ASSERT_TRUE(user->SaveToFile());
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(StartLoad(*MakeUser()), 2);
}

TEST_F(UserFileTest, ACrashBetweenTheRenamesFallsBackToTheBackup) {
  SaveWithStartCount(bak_, 1);
  // The state after the old file became the backup and before the new one got its name. The
  // complete but unnamed file is not picked up, so the count is 1 and not 2.
  SaveWithStartCount(folder_ / ".config.dat.tmp-Q1x2Zz", 2);  // written, never renamed into place
  EXPECT_EQ(StartLoad(*MakeUser()), 1);
}

TEST_F(UserFileTest, TwoProcessesSavingAtOnceBothSucceed) {
  SaveWithStartCount(dat_, 1);
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = fork();
    if (child == 0) {
      auto user = MakeUser();
      int failures = 0;
      for (int save = 0; save < 40; ++save) failures += user->SaveToFile() ? 0 : 1;
      // Reports the failures as the exit status; at most 40, so they fit. _exit skips the
      // destructors and TearDown, which would otherwise delete the folder while the other process
      // is still saving.
      _exit(failures);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) EXPECT_EQ(ExitCode(child), 0) << "failed saves, or -1 for a child that did not end by itself";
  EXPECT_TRUE(MakeUser()->Load());
  EXPECT_TRUE(MakeUser(false)->LoadFromFile(bak_.string()));
}

TEST_F(UserFileTest, UnknownTagsAndOddLengthsAreReadLikeTheStoredFormSays) {
  const Bytes eightBytes = {0x39, 0x30, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};  // 12345, then more
  // Covers a tag without a setting, a four-byte number stored in eight bytes, an empty number that
  // keeps its default of -1, and lines ended by a lone CR, a lone LF and both together.
  const Bytes items = Item(200, "abc") + Item(4, std::string_view(reinterpret_cast<const char*>(eightBytes.data()), 8)) +
                      Item(5, "") + Item(3, "skin\xE4.qvrskin") + Item(100, "5=07\r6=12\n7=1\r\n");
  WriteBytes(dat_, PackedContent(items));
  auto user = MakeUser();
  ASSERT_TRUE(user->Load());
  EXPECT_EQ(user->PostalCode, 12345);
  EXPECT_EQ(user->CountryId, -1);
  EXPECT_EQ(user->SkinFileName, "skinä.qvrskin");
  EXPECT_THAT(user->ChannelNumbers.Lines(), testing::ElementsAre("5=07", "6=12", "7=1"));
}

// Read in the clear, the password is protected in both files by the load itself.
TEST_F(UserFileTest, AnOlderPlainProxyPasswordIsReadAndProtectedInBothFiles) {
  WriteBytes(dat_, PackedContent(Item(41, "geh\xE9im")));
  WriteBytes(bak_, PackedContent(Item(41, "geh\xE9im")));
  auto user = MakeUser();
  ASSERT_TRUE(user->Load());
  EXPECT_EQ(user->ProxyPassword, "gehéim");

  // The load must have rewritten the backup too, or the plain password would live on there.
  for (const fs::path& file : {dat_, bak_}) {
    const std::string stored = StoredPayload(41, file);
    EXPECT_THAT(stored, testing::StartsWith("qvsec1:")) << file;
    EXPECT_THAT(stored, Not(HasSubstr("geh"))) << file;
  }

  auto reread = MakeUser();
  ASSERT_TRUE(reread->Load());
  EXPECT_EQ(reread->ProxyPassword, "gehéim");

  // Where no key can be made, saving would lose the password: both files stay as they were.
  WriteBytes(dat_, PackedContent(Item(41, "geh\xE9im")));
  WriteBytes(bak_, PackedContent(Item(41, "geh\xE9im")));
  // One snapshot serves both files, since they were packed from the same item.
  const Bytes before = ReadWholeFile(dat_);
  auto keyless = MakeUser();
  // An ordinary file stands where the key's folder would have to be, so no key can be created
  // below it.
  WriteBytes(folder_ / "nokeys", Bytes{});
  keyless->SecretKeyFileName = (folder_ / "nokeys" / "secret.key").string();
  ASSERT_TRUE(keyless->Load());
  EXPECT_EQ(keyless->ProxyPassword, "gehéim");
  EXPECT_EQ(ReadWholeFile(dat_), before);
  EXPECT_EQ(ReadWholeFile(bak_), before);
  // Loads with the working key once more, so the files hold a protected password for the next user
  // to fail on.
  ASSERT_TRUE(MakeUser()->Load());

  // Without its key the password is dropped, and the log says so without the secret.
  auto stranger = MakeUser();
  stranger->SecretKeyFileName = (folder_ / "other.key").string();
  ASSERT_TRUE(stranger->Load());
  EXPECT_EQ(stranger->ProxyPassword, "");
  EXPECT_THAT(Log(), HasSubstr("proxy password could not be unprotected"));
  EXPECT_THAT(Log(), Not(HasSubstr("geh")));
}

}  // namespace
}  // namespace qv
