/*
 * Checks the life of remarks.dat: saving and loading with links, rotating the backup, refusing or
 * failing to save, and recovering at start. The fixture supplies a store and a folder of its own,
 * and tests start a second store on the same files to stand for the next program run. Hand-built
 * files from TContent cover content that a store would not write. Whether a store counts as loaded
 * links the cases: it decides if a later save may replace the file.
 */
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "foundation/codecs/compressor.h"
#include "foundation/support/log.h"
#include "platform/core/whole_file.h"
#include "recording/marks/mark_streams.h"
#include "recording/marks/tests/remarks_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FillRecord;
using test::MakeFavorite;
using test::MakeReminder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using TBytes = std::vector<std::uint8_t>;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. Existing content is replaced.
void WriteBytes(const std::string& name, const TBytes& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The unpacked content of remarks.dat, block by block.
class TContent {
public:
  // Takes the length from what the write function produced, so the block is well formed.
  template <class TWrite, class TMark>
  TContent& Block(std::uint8_t tag, TWrite write, const TMark& mark) {
    TMemoryStream payload;
    write(payload, mark);
    return Raw(tag, static_cast<std::int32_t>(payload.Size()), payload.Bytes());
  }
  // The length is written as given and may contradict the payload, which the damage cases rely on.
  // Returning the object lets calls be chained.
  TContent& Raw(std::uint8_t tag, std::int32_t length, const TBytes& payload) {
    bytes_.push_back(tag);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&length);
    bytes_.insert(bytes_.end(), raw, raw + 4);
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    return *this;
  }
  // PackStream changes the buffer it gets, so a copy is packed and the content itself stays
  // usable. The container is therefore intact even when the blocks in it are damaged.
  void WriteTo(const std::string& name) const {
    TBytes packed = bytes_;
    TCompressor().PackStream(packed, TCompressor::ModeCompressedScrambled);
    WriteBytes(name, packed);
  }

private:
  // One element with value 0, not an empty vector: the content begins with this byte and the
  // blocks follow.
  TBytes bytes_{0};
};

// Sends the log into the test's own folder. The destructor resets the name before the base class
// is destroyed, so later tests do not write to this file.
class RemarksFileTest : public test::RemarksTest {
protected:
  RemarksFileTest() { SetLogFileName(folder_.Path() + "/log.txt"); }
  ~RemarksFileTest() override { SetLogFileName(""); }

  std::string LogText() const { return ReadWholeFileText(folder_.Path() + "/log.txt"); }

  // remarks.dat cut short; its bytes.
  TBytes DamageTheFile() const {
    // Losing three bytes at the end is enough to make the load fail. The file must have at least
    // three, or the subtraction would wrap around.
    TBytes damaged = ReadWholeFile(DatFile());
    damaged.resize(damaged.size() - 3);
    WriteBytes(DatFile(), damaged);
    return damaged;
  }
  // A store of the same files through the start step.
  void Start(TRemarks& started) const {
    started.FileName = DatFile();
    started.BackupFileName = BakFile();
    LoadRemarksAtStart(started);
  }

  // A favourite with a reminder and a recording, and one more recording of its own.
  void Fill(TRemarks& store) {
    TFav* fav = MakeFavorite("Tatort").release();
    fav->MatchedCasts.Add(0x500000007LL);
    store.AddFavorite(fav);
    store.AddReminder(fav, MakeReminder(3, 45000.75, "Tatort").release());
    // The same local object is filled twice, so AddRecord has to keep a copy; the saved file must
    // still show channel 3 for the first recording.
    TRec rec;
    FillRecord(rec, 3, 45000.75, "Tatort", 2);
    store.AddRecord(rec, 1, false, fav->Id);  // a transfer pending
    FillRecord(rec, 4, 45001.5, "Film", 2);
    // Favourite id 0 ties this recording to no favourite, so the favourite ends up with one
    // recording while the store has two.
    store.AddRecord(rec, 2, false, 0);
  }
};

TEST_F(RemarksFileTest, SavedMarksLoadWithTheirLinks) {
  Fill(remarks);
  remarks.SetAlarmEnabled(false);
  ASSERT_TRUE(remarks.Save()) << remarks.LastError;
  EXPECT_FALSE(fs::exists(DatFile() + ".tmp"));

  TRemarks loaded;
  ASSERT_TRUE(loaded.LoadFromFile(DatFile())) << loaded.LastError;
  EXPECT_TRUE(loaded.IsLoaded());
  EXPECT_FALSE(loaded.AlarmEnabled());
  ASSERT_EQ(loaded.Favorites.GetCount(), 1);
  ASSERT_EQ(loaded.Reminders.GetCount(), 1);
  ASSERT_EQ(loaded.Recordings.GetCount(), 2);
  const TFav* fav = loaded.Favorites.GetItem(0);
  EXPECT_EQ(fav->Id, remarks.Favorites.GetItem(0)->Id);
  // The link must point to the loaded store's own object, not merely to one with equal values.
  EXPECT_THAT(fav->Reminders, ElementsAre(loaded.Reminders.GetItem(0)));
  ASSERT_EQ(fav->Recordings.size(), 1u);
  EXPECT_EQ(fav->Recordings[0]->Cast->ChannelId, 3);
  EXPECT_EQ(loaded.Recordings.Find(fav->Recordings[0]->Id, nullptr), fav->Recordings[0]);
  // The record stream itself keeps TransferState, so it is the store that brings the pending
  // transfer back to 0.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(loaded.Recordings.GetItem(i)->TransferState, 0);
  // The broadcast is static inside the lambda so that the returned pointer stays valid after the
  // call. It is found through the matched id, which needs more than 32 bits.
  EXPECT_EQ(loaded.FindFavoriteOfCast(*[] {
    static TTVDat cast;
    cast.CastId = 0x500000007LL;
    return &cast;
  }()), fav);
}

// The favourite refers to reminders 1, 99 and 1. No reminder has number 99 and the second 1 is a
// repeat, so one link remains.
TEST_F(RemarksFileTest, RelinkingDropsUnknownAndRepeatedReferences) {
  TRem rem;
  rem.FileRef = 1;
  TRec rec;
  rec.FileRef = 1;  // the same number among the recordings is no clash
  TFav fav;
  fav.SearchText = "A";
  TRem unknown;
  unknown.FileRef = 99;
  fav.Reminders = {&rem, &unknown, &rem};
  fav.Recordings = {&rec};
  // The favourite stands before the marks it refers to, so its numbers can only be resolved after
  // all blocks are read. Block 4 holds the alarm switch, here off.
  TContent()
      .Block(1, WriteFavorite, fav)
      .Block(2, WriteReminder, rem)
      .Block(3, WriteRecording, rec)
      .Raw(9, 2, {1, 2})  // unknown block
      .Raw(2, 0, {})      // empty block
      .Raw(4, 1, {0})
      .WriteTo(DatFile());
  ASSERT_TRUE(remarks.Load()) << remarks.LastError;
  ASSERT_EQ(remarks.Favorites.GetCount(), 1);
  const TFav* loaded = remarks.Favorites.GetItem(0);
  EXPECT_THAT(loaded->Reminders, ElementsAre(remarks.Reminders.GetItem(0)));
  EXPECT_THAT(loaded->Recordings, ElementsAre(remarks.Recordings.GetItem(0)));
  EXPECT_FALSE(remarks.AlarmEnabled());
  // The empty block of tag 2 must not create a second reminder.
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);
}

// Damage anywhere discards everything, even marks that were read before it, so no partial store
// can be saved over the file. IsLoaded is still true because the file could be read, only its
// content was bad.
TEST_F(RemarksFileTest, AFileReadInPartIsAFailedLoad) {
  Fill(remarks);
  ASSERT_TRUE(remarks.Save());
  const TBytes good = ReadWholeFile(DatFile());
  struct Case {
    const char* name;
    TBytes file;
  };
  TContent blockTooLong;
  // Claims 40 bytes where 8 follow.
  blockTooLong.Raw(1, 40, {1, 3, 0, 0, 0, 'a', 'b', 'c'});
  blockTooLong.WriteTo(DatFile() + ".long");
  TContent damagedRecord;
  // A reminder begins with a four-byte file reference, and this block has three bytes.
  damagedRecord.Raw(2, 3, {1, 0, 0});
  damagedRecord.WriteTo(DatFile() + ".record");
  // The reminder's broadcast (item 35, 6 bytes) holds an item that claims 50.
  TContent castTooLong;
  castTooLong.Raw(2, 15, {1, 0, 0, 0, 35, 6, 0, 0, 0, 1, 50, 0, 0, 0, 7});
  castTooLong.WriteTo(DatFile() + ".cast");
  const Case cases[] = {
      {"cut in the middle", TBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"header only", TBytes(good.begin(), good.begin() + 7)},
      {"no container", {'a', 'b', 'c'}},
      {"empty file", {}},
      {"block longer than the data", ReadWholeFile(DatFile() + ".long")},
      {"reminder without its head", ReadWholeFile(DatFile() + ".record")},
      {"broadcast item longer than its reminder", ReadWholeFile(DatFile() + ".cast")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(DatFile(), c.file);
    // A new store for each case, so that nothing left from the previous file can influence the
    // counts.
    TRemarks store;
    EXPECT_FALSE(store.LoadFromFile(DatFile()));
    EXPECT_FALSE(store.LastError.empty());
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_EQ(store.Favorites.GetCount() + store.Reminders.GetCount() + store.Recordings.GetCount(), 0);
    EXPECT_EQ(ReadWholeFile(DatFile()), c.file);  // loading changes no file
  }
}

// The first save has no earlier file to keep, so no backup appears. From then on the backup equals
// the file as it was one save before.
TEST_F(RemarksFileTest, ASaveRotatesTheBackup) {
  remarks.AddFavorite(MakeFavorite("A").release());
  ASSERT_TRUE(remarks.Save());
  const TBytes first = ReadWholeFile(DatFile());
  EXPECT_FALSE(fs::exists(BakFile()));
  remarks.AddFavorite(MakeFavorite("B").release());
  ASSERT_TRUE(remarks.Save());
  EXPECT_EQ(ReadWholeFile(BakFile()), first);
  const TBytes second = ReadWholeFile(DatFile());
  remarks.AddFavorite(MakeFavorite("C").release());
  ASSERT_TRUE(remarks.Save());
  EXPECT_EQ(ReadWholeFile(BakFile()), second);
}

// A store that was neither loaded nor changed knows nothing of what the file may hold, so saving
// it could wipe existing marks.
TEST_F(RemarksFileTest, ANeverLoadedUnchangedStoreRefusesToSave) {
  EXPECT_FALSE(remarks.Save());
  EXPECT_EQ(remarks.LastError, "source favorites not loaded and not changed, no save to file!");
  EXPECT_FALSE(fs::exists(DatFile()));

  // A missing file also makes Load return false, but it lifts the refusal, since there are no
  // marks to lose.
  EXPECT_FALSE(remarks.Load());
  EXPECT_EQ(remarks.LastError, "File not found: " + DatFile());
  EXPECT_TRUE(remarks.Save());  // a first start creates the file
  EXPECT_TRUE(fs::exists(DatFile()));
}

TEST_F(RemarksFileTest, AFailedSaveKeepsThePreviousFile) {
  remarks.AddFavorite(MakeFavorite("A").release());
  ASSERT_TRUE(remarks.Save());
  const std::string dat = DatFile();
  const TBytes before = ReadWholeFile(dat);
  // The folder does not exist, so creating the file fails. The old path was copied before because
  // DatFile's content is compared after FileName has changed.
  remarks.FileName = folder_.Path() + "/missing/remarks.dat";
  EXPECT_FALSE(remarks.Save());
  EXPECT_THAT(remarks.LastError, HasSubstr("Exception occurred of EFCreateError attempted to save to:" + remarks.FileName));
  EXPECT_EQ(ReadWholeFile(dat), before);
}

TEST_F(RemarksFileTest, StartLoadsTheFileAndLogsWhatItHolds) {
  Fill(remarks);
  ASSERT_TRUE(remarks.Save());
  TRemarks started;
  Start(started);
  EXPECT_THAT(LogText(), HasSubstr("loading remarks  (favorites: 1, records: 2)"));
  EXPECT_EQ(started.Recordings.GetCount(), 2);
}

// After two saves the file holds A and B and the backup only A. The start therefore ends with one
// favourite: the damaged file moves to ".damaged" and the backup takes its place, which is why no
// backup is left.
TEST_F(RemarksFileTest, StartFallsBackToTheBackupAndKeepsTheDamagedFileAside) {
  remarks.AddFavorite(MakeFavorite("A").release());
  ASSERT_TRUE(remarks.Save());
  remarks.AddFavorite(MakeFavorite("B").release());
  ASSERT_TRUE(remarks.Save());
  const TBytes backup = ReadWholeFile(BakFile());
  const TBytes damaged = DamageTheFile();

  TRemarks started;
  Start(started);
  EXPECT_EQ(started.Favorites.GetCount(), 1);
  EXPECT_EQ(ReadWholeFile(DatFile()), backup);
  EXPECT_EQ(ReadWholeFile(DatFile() + ".damaged"), damaged);
  EXPECT_FALSE(fs::exists(BakFile()));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr(" error: Exception occurred of "));
  EXPECT_THAT(log, HasSubstr(", try using backup"));
  EXPECT_THAT(log, HasSubstr("read Remarks backup file successfull"));
  EXPECT_THAT(log, HasSubstr(" warning: Remarks file restored"));
}

// Both files missing still counts as loaded, so the first save of a new installation is not
// refused.
TEST_F(RemarksFileTest, AFirstStartLogsBothMissingFilesAndStaysEmpty) {
  LoadRemarksAtStart(remarks);
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr(" error: File not found: " + DatFile() + ", try using backup"));
  EXPECT_THAT(log, HasSubstr(" error: read error loading backup: File not found: " + BakFile()));
  EXPECT_EQ(remarks.Favorites.GetCount(), 0);
  EXPECT_TRUE(remarks.IsLoaded());
}

// Runs Check in a child process of a user that is not the file's owner (root reads any file);
// its result is the child's exit code.
int AsAnotherUser(const std::function<int()>& Check) {
  // The child ends with _exit so that it does not run the parent's exit handlers or the fixture's
  // cleanup, which would remove the files under test.
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, because after setuid the process may no longer do so. If not
    // run as root, the user stays the same and the file's cleared permissions alone block reading.
    // Code 90 marks a failed switch.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(Check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 99 stands for a child that did not exit normally, for example one ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Unlike a damaged file, one that cannot be opened may be perfectly good, so the store must stay
// unloaded and the save at shutdown must refuse.
TEST_F(RemarksFileTest, AnUnreadableFileWithoutBackupSurvivesAStartAndAShutdown) {
  for (int i = 0; i < 12; ++i) remarks.AddFavorite(MakeFavorite("F" + std::to_string(i)).release());
  ASSERT_TRUE(remarks.Save());
  const TBytes marks = ReadWholeFile(DatFile());
  // The child needs access to the folder, so that the file's own permissions are what stops it.
  fs::permissions(folder_.Path(), fs::perms::all);
  fs::permissions(DatFile(), fs::perms::none);
  // Failed expectations in the child would not reach the parent, so each step reports its own exit
  // code: 1 for a store that counts as loaded, 2 for a save that went through, 3 for another
  // message.
  const int result = AsAnotherUser([&] {
    TRemarks started;
    Start(started);
    if (started.IsLoaded()) return 1;
    if (started.Save()) return 2;  // the shutdown's save
    return started.LastError == "source favorites not loaded and not changed, no save to file!" ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  // Access is restored so that the parent can compare the bytes and load the file again.
  fs::permissions(DatFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(DatFile()), marks);
  TRemarks again;
  ASSERT_TRUE(again.LoadFromFile(DatFile()));
  EXPECT_EQ(again.Favorites.GetCount(), 12);
}

// With no backup to restore, the start leaves the damaged file in place, and the first save moves
// it to ".damaged" rather than into the backup.
TEST_F(RemarksFileTest, ADamagedFileWithoutBackupIsKeptAsideOnTheFirstSave) {
  remarks.AddFavorite(MakeFavorite("A").release());
  ASSERT_TRUE(remarks.Save());
  const TBytes damaged = DamageTheFile();

  TRemarks started;
  Start(started);
  EXPECT_EQ(started.Favorites.GetCount(), 0);
  EXPECT_EQ(ReadWholeFile(DatFile()), damaged);  // loading changes nothing
  started.AddFavorite(MakeFavorite("B").release());
  ASSERT_TRUE(started.Save()) << started.LastError;
  EXPECT_EQ(ReadWholeFile(DatFile() + ".damaged"), damaged);
  EXPECT_FALSE(fs::exists(BakFile()));
  // The second save must not replace the set-aside file with the good one written just before.
  ASSERT_TRUE(started.Save());
  EXPECT_EQ(ReadWholeFile(DatFile() + ".damaged"), damaged);
}

}  // namespace
}  // namespace qv
