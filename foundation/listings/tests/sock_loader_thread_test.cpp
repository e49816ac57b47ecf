/*
 * Checks the day file loader at two levels. SockLoader calls ReadDayFile on the test thread
 * without starting the loader, so status, reports and the file left on disk can be compared
 * directly. SockLoaderRunning starts the thread, queues entries and pumps messages until the
 * loader reports idle, because finished entries are handed back on the main thread. Both work on
 * files written into a temporary folder.
 */
#include "foundation/listings/sock_loader_thread.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/listings/tests/day_files.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

using test::Broadcast;
namespace fs = std::filesystem;

constexpr TDateTime Day = 46370;

class SockLoader : public ::testing::Test {
protected:
  SockLoader() {
    loader_.SetDataFolder(folder_.Path());
    // The lock allows reports to arrive from the loader's thread while the test reads them. An
    // entry is the kind, a blank and the text, which is why expected reports begin with "1 ".
    loader_.OnLog = [this](TSockLoaderThread*, std::uint8_t kind, const std::string& text) {
      std::lock_guard guard(logLock_);
      reports_.push_back(std::to_string(kind) + " " + text);
    };
  }

  std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }

  // Broadcasts start at noon and follow hourly, so two of them lie at 12:00 and 13:00. They belong
  // to channel 7 whatever the file name says.
  void WriteGood(const std::string& name, int count = 2,
                 std::uint8_t mode = TCompressor::ModeCompressedScrambled) {
    std::vector<std::unique_ptr<TTVDat>> records;
    for (int k = 0; k < count; ++k) records.push_back(Broadcast(7, Day + 0.5 + k / 24.0, "Folge " + std::to_string(k)));
    test::WriteDayFile(PathOf(name), test::Content(records), mode);
  }

  // Content with one good broadcast and then an item length beyond the data.
  TMemoryStream CorruptContent() {
    std::vector<std::unique_ptr<TTVDat>> records;
    records.push_back(Broadcast(7, Day + 0.5, "Vorher"));
    TMemoryStream content = test::Content(records);
    // The position goes to the end first, so that the damaged item follows the good record instead
    // of overwriting it.
    content.SetPosition(content.Size());
    content.WriteValue(DayFileBroadcastItem);
    content.WriteValue(std::int32_t{1000000});
    return content;
  }

  std::vector<std::string> Reports() {
    std::lock_guard guard(logLock_);
    return reports_;
  }

  TempFolder folder_;
  std::mutex logLock_;
  std::vector<std::string> reports_;
  // Declared last and therefore destroyed first, while the folder, the lock and the report list
  // that its log handler uses still exist.
  TSockLoaderThread loader_;
};

// Unpacks a copy in memory and returns the container mode found there; the file itself is not
// changed.
std::uint8_t FormOf(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  std::uint8_t level = 0;
  return TCompressor().UnpackStreamLevel(bytes, level);
}

// Empty, corrupt and unreadable files are erased with one report each, while a missing file gives
// a status but no report. The corrupt file still yields the one record before the damage, yet its
// entry is not marked as loaded.
TEST_F(SockLoader, StatusesOfOneFile) {
  WriteGood("vd00746370a.dat");
  test::WriteBytes(PathOf("vd00746371a.dat"), {});
  test::WriteDayFile(PathOf("vd00746372a.dat"), CorruptContent());
  std::vector<std::uint8_t> cut = {0xB0, 'Q', 'V', 'r'};
  test::WriteBytes(PathOf("vd00746373a.dat"), cut);  // a header cut short
  WriteGood("vd00746374a.dat", 20);
  std::vector<std::uint8_t> halfFile = ReadWholeFile(PathOf("vd00746374a.dat"));
  halfFile.resize(halfFile.size() / 2);  // its compressed body would decode to full size
  test::WriteBytes(PathOf("vd00746374a.dat"), halfFile);
  struct TCase {
    const char* name;
    int status;
    std::size_t records;
    bool kept;
    std::string report;
  } cases[] = {
      {"vd00746370a.dat", TSockLoaderThread::StatusRead, 2, true, ""},
      {"vd00746379a.dat", TSockLoaderThread::StatusMissing, 0, false, ""},
      {"vd00746371a.dat", TSockLoaderThread::StatusEmpty, 0, false, "1 empty file , erased "},
      {"vd00746372a.dat", TSockLoaderThread::StatusCorrupt, 1, false, "1 corrupt file data size missmatch , erased "},
      {"vd00746373a.dat", TSockLoaderThread::StatusFailed, 0, false, "1 unknown file error, erased "},
      {"vd00746374a.dat", TSockLoaderThread::StatusFailed, 0, false, "1 unknown file error, erased "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No lock is needed here, as the loader thread has not been started in this test.
    reports_.clear();
    TVDSocketEntry entry;
    entry.FileName = c.name;
    EXPECT_EQ(loader_.ReadDayFile(entry), c.status);
    EXPECT_EQ(entry.Loaded, c.status == TSockLoaderThread::StatusRead);
    EXPECT_FALSE(entry.Loading);
    EXPECT_EQ(entry.Records.size(), c.records);
    EXPECT_EQ(fs::exists(PathOf(c.name)), c.kept);
    if (c.report.empty()) {
      EXPECT_TRUE(Reports().empty());
    } else {
      ASSERT_EQ(Reports().size(), 1u);
      EXPECT_EQ(Reports()[0], c.report + PathOf(c.name));
      // The last message is the report without its kind, so the two characters "1 " are cut off.
      EXPECT_EQ(loader_.GetLastMessage(), c.report.substr(2) + PathOf(c.name));
    }
  }
}

// Reading also rewrites a file whose form is not compressed and scrambled. Forty records give the
// compressor enough to work on; the single record in the next test ends up scrambled only.
TEST_F(SockLoader, FilesNotCompressedAndScrambledArePackedSo) {
  for (const std::uint8_t mode : {TCompressor::ModePlain, TCompressor::ModeScrambled}) {
    WriteGood("vd00746370a.dat", 40, mode);
    ASSERT_EQ(FormOf(PathOf("vd00746370a.dat")), mode);
    TVDSocketEntry entry;
    entry.FileName = "vd00746370a.dat";
    EXPECT_EQ(loader_.ReadDayFile(entry), TSockLoaderThread::StatusRead);
    EXPECT_EQ(FormOf(PathOf("vd00746370a.dat")), TCompressor::ModeCompressedScrambled);
    EXPECT_EQ(entry.Records.size(), 40u);
  }
}

TEST_F(SockLoader, UnknownDataIsWrappedInTheContainer) {
  std::vector<std::unique_ptr<TTVDat>> records;
  records.push_back(Broadcast(7, Day, "Roh"));
  // The content is written without any container. The loader must still read it and then wrap the
  // file.
  test::WriteBytes(PathOf("vd00746370a.dat"), test::Content(records).Bytes());
  TVDSocketEntry entry;
  entry.FileName = "vd00746370a.dat";
  EXPECT_EQ(loader_.ReadDayFile(entry), TSockLoaderThread::StatusRead);
  EXPECT_EQ(FormOf(PathOf("vd00746370a.dat")), TCompressor::ModeScrambled);  // too small to compress
}

TEST_F(SockLoader, FailedRepackKeepsAGoodFile) {
  WriteGood("vd00746370a.dat", 3, TCompressor::ModePlain);
  TVDSocketEntry entry;
  entry.FileName = "vd00746370a.dat";
  {
    // A full disc, as even the superuser meets it: no file may grow past a few bytes.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit fails
    // with an error that the loader can handle.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    // Only the soft limit is lowered, so it can be raised again without special rights. It applies
    // to the whole process and is therefore restored straight after the one call.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_EQ(loader_.ReadDayFile(entry), TSockLoaderThread::StatusRead);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
  }
  EXPECT_TRUE(entry.Loaded);
  EXPECT_EQ(entry.Records.size(), 3u);
  // The repack fails, but the records were read and the old file is intact, so the entry counts as
  // loaded and the file keeps its plain form.
  EXPECT_EQ(FormOf(PathOf("vd00746370a.dat")), TCompressor::ModePlain);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "1 cannot re-pack file, kept " + PathOf("vd00746370a.dat"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1) << "no temporary file left";
}

// The loader is not started, so the queue changes only through these calls. An entry is queued
// once even if offered twice, and a second removal returns false.
TEST_F(SockLoader, EnqueueSkipsEntriesLoadedLoadingOrQueued) {
  TVDSocketEntry fresh, loaded, loading;
  loaded.Loaded = true;
  loading.Loading = true;
  loader_.Enqueue(&fresh);
  loader_.Enqueue(&fresh);
  loader_.Enqueue(&loaded);
  loader_.Enqueue(&loading);
  EXPECT_EQ(loader_.GetQueue(), std::vector<TVDSocketEntry*>{&fresh});
  EXPECT_TRUE(loader_.RemoveFromQueue(&fresh));
  EXPECT_FALSE(loader_.RemoveFromQueue(&fresh));
  EXPECT_TRUE(loader_.QueueEmpty());
  // Taken out, it may be queued again.
  loader_.Enqueue(&fresh);
  EXPECT_EQ(loader_.GetQueue(), std::vector<TVDSocketEntry*>{&fresh});
  // The queue holds bare pointers to entries local to this test, so none may remain when the test
  // returns.
  EXPECT_TRUE(loader_.RemoveFromQueue(&fresh));
}

class SockLoaderRunning : public SockLoader {
protected:
  // Both handlers check that they run on the main thread, so their lists need no lock. While an
  // entry is handed back, GetCurrent still returns it.
  SockLoaderRunning() {
    loader_.OnEntryLoaded = [this](TSockLoaderThread* sender, TVDSocketEntry* entry) {
      EXPECT_TRUE(IsMainThread());
      EXPECT_EQ(sender->GetCurrent(), entry);
      handedBack_.push_back(entry);
    };
    loader_.OnIdle = [this](TSockLoaderThread*) {
      EXPECT_TRUE(IsMainThread());
      // Stores how many entries had come back when the loader went idle. A single value equal to
      // the queue length means it went idle once, after the last entry.
      idleAfter_.push_back(handedBack_.size());
    };
    loader_.OnGetKanum = [](std::int32_t channel) { return channel + 10000; };
  }

  std::vector<TVDSocketEntry*> handedBack_;
  std::vector<std::size_t> idleAfter_;
};

TEST_F(SockLoaderRunning, DamagedFileAmongGoodOnesIsHandedBackInTurn) {
  WriteGood("vd00746370a.dat");
  test::WriteDayFile(PathOf("vd00746371a.dat"), CorruptContent());
  WriteGood("vd00746372a.dat");
  TVDSocketEntry entries[3];
  for (int k = 0; k < 3; ++k) entries[k].FileName = "vd0074637" + std::to_string(k) + "a.dat";
  // Pausing before the start lets the whole queue build up first. Otherwise the loader could run
  // dry between two Enqueue calls and report idle early.
  loader_.PauseLoading();
  for (auto& entry : entries) loader_.Enqueue(&entry);
  loader_.Start();
  loader_.ResumeLoading();
  ASSERT_TRUE(PumpUntil([&] { return !idleAfter_.empty(); }));
  EXPECT_EQ(handedBack_, (std::vector<TVDSocketEntry*>{&entries[0], &entries[1], &entries[2]}));
  EXPECT_EQ(idleAfter_, std::vector<std::size_t>{3});
  EXPECT_TRUE(entries[0].Loaded);
  EXPECT_FALSE(entries[1].Loaded);
  EXPECT_EQ(entries[1].Records.size(), 1u);
  EXPECT_TRUE(entries[2].Loaded);
  // The Kanum is filled in from OnGetKanum while loading: channel 7 gives 10007.
  EXPECT_EQ(entries[2].Records[0]->Kanum, 10007);
  EXPECT_EQ(Reports().size(), 1u);
}

// More files than go back in one step: every one comes back once, in queue order, with all its
// records and their search texts.
TEST_F(SockLoaderRunning, ManyFilesComeBackInQueueOrderWithTheirSearchTexts) {
  std::vector<TVDSocketEntry> entries(150);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    entries[k].FileName = "vd" + std::to_string(100 + k) + "46370a.dat";
    // The files hold one to five records in turn, so an entry filled from a neighbouring file
    // would show a wrong count.
    WriteGood(entries[k].FileName, static_cast<int>(k % 5) + 1);
  }
  loader_.PauseLoading();
  for (auto& entry : entries) loader_.Enqueue(&entry);
  loader_.Start();
  loader_.ResumeLoading();
  ASSERT_TRUE(PumpUntil([&] { return !idleAfter_.empty(); }));
  ASSERT_EQ(handedBack_.size(), entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(handedBack_[k], &entries[k]);
    EXPECT_TRUE(entries[k].Loaded);
    EXPECT_EQ(entries[k].Records.size(), k % 5 + 1);
    EXPECT_FALSE(entries[k].SearchTexts.empty());
  }
  EXPECT_EQ(idleAfter_, std::vector<std::size_t>{entries.size()});
  EXPECT_EQ(loader_.GetCurrent(), nullptr);
}

TEST_F(SockLoaderRunning, PausedLoaderTakesNothingWhileTheQueueChanges) {
  TVDSocketEntry entries[4];
  for (int k = 0; k < 4; ++k) {
    entries[k].FileName = "vd0074637" + std::to_string(k) + "a.dat";
    WriteGood(entries[k].FileName);
  }
  loader_.Start();
  loader_.PauseLoading();
  loader_.PauseLoading();  // counted: one resume is not enough
  loader_.Enqueue(&entries[0]);
  loader_.Enqueue(&entries[1]);
  loader_.Enqueue(&entries[2]);
  loader_.ResumeLoading();
  // Gives the running thread time to take an entry wrongly; two pauses minus one resume still
  // leave it paused.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  ProcessMessages();
  EXPECT_TRUE(handedBack_.empty());
  EXPECT_EQ(loader_.GetQueue().size(), 3u);
  loader_.RemoveFromQueue(&entries[1]);
  loader_.Enqueue(&entries[3]);
  loader_.ResumeLoading();
  ASSERT_TRUE(PumpUntil([&] { return !idleAfter_.empty(); }));
  EXPECT_EQ(handedBack_, (std::vector<TVDSocketEntry*>{&entries[0], &entries[2], &entries[3]}));
  EXPECT_FALSE(entries[1].Loaded);
  EXPECT_EQ(loader_.GetCurrent(), nullptr);
}

}  // namespace
}  // namespace qv
