#include "foundation/listings/day_file_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/listings/tests/day_files.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// Files of every outcome, many more than there are threads, come back in the order they were
// handed in, each with its own content and finished, whether threads read them or the taker does.
TEST(DayFileReaders, GiveBackEveryFileInTheOrderHandedIn) {
  TempFolder folder;
  struct TFile {
    std::string path;
    TUnpackedFile::TOutcome outcome;
    std::vector<std::uint8_t> content;
  };
  std::vector<TFile> files;
  for (int k = 0; k < 40; ++k) {
    TFile& file = files.emplace_back();
    file.path = folder.Path() + "/vd" + std::to_string(k) + ".dat";
    file.outcome = k % 10 == 3 ? TUnpackedFile::Missing
                   : k % 10 == 5 ? TUnpackedFile::Empty
                   : k % 10 == 7 ? TUnpackedFile::Unreadable
                                 : TUnpackedFile::Unpacked;
    if (file.outcome == TUnpackedFile::Empty) test::WriteBytes(file.path, {});
    if (file.outcome == TUnpackedFile::Unreadable) test::WriteBytes(file.path, {0xB0, 'Q', 'V', 'r'});
    if (file.outcome != TUnpackedFile::Unpacked) continue;
    std::vector<std::unique_ptr<TTVDat>> records;
    for (int i = 0; i <= k; ++i) records.push_back(test::Broadcast(k, 46370 + i / 48.0, "Folge " + std::to_string(i)));
    const TMemoryStream content = test::Content(records);
    test::WriteDayFile(file.path, content);
    file.content = content.Bytes();
  }
  for (const int threads : {0, 1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<TVDSocketEntry> entries(files.size());
    TDayFileReaders readers(threads, [](TDayFileReaders::TJob& job) {
      job.Status = static_cast<int>(job.File.Content.size());
      job.Report = job.Path;
    });
    std::size_t taken = 0;
    // Some handed in while earlier ones are taken back, as the loader does.
    for (std::size_t k = 0; k < files.size(); ++k) {
      readers.Submit(&entries[k], files[k].path);
      if (k % 3 != 2) continue;
      const TDayFileReaders::TJob job = readers.TakeOldest();
      EXPECT_EQ(job.Entry, &entries[taken]);
      ++taken;
    }
    EXPECT_EQ(readers.Pending(), files.size() - taken);
    for (; taken < files.size(); ++taken) {
      const TDayFileReaders::TJob job = readers.TakeOldest();
      ASSERT_EQ(job.Entry, &entries[taken]);
      EXPECT_EQ(job.Path, files[taken].path);
      EXPECT_EQ(job.File.Outcome, files[taken].outcome);
      EXPECT_EQ(job.File.Content, files[taken].content);
      EXPECT_EQ(job.Status, static_cast<int>(files[taken].content.size()));
      EXPECT_EQ(job.Report, files[taken].path);
      if (job.File.Outcome == TUnpackedFile::Unpacked) {
        EXPECT_EQ(job.File.Form, TCompressor::ModeCompressedScrambled);
      }
    }
    EXPECT_EQ(readers.Pending(), 0u);
    // Handed in and never taken back: the end waits for them.
    readers.Submit(&entries[0], files[0].path);
  }
}

}  // namespace
}  // namespace qv
