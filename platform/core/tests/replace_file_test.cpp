/*
 * Runs ReplaceFile on real files in a temporary folder and checks the contents, permissions,
 * backup, error texts and leftover temporaries it leaves. The simple cases compare short texts.
 * The crash and concurrency cases save numbered contents from Version, which WholeVersion
 * recognises again, so a torn or mixed file shows up as no version at all. Those cases save in
 * child processes that are killed or run side by side, while the parent judges the result through
 * the files and exit codes.
 */
#include "platform/core/replace_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;

// Nothing stands for a failed read, which keeps a missing file apart from an empty one.
std::optional<TBytes> FileBytes(const std::string& path) {
  TBytes bytes;
  if (!TryReadWholeFile(path, bytes)) return std::nullopt;
  return bytes;
}

// A failed read gives a marker text, so a comparison fails with a readable message instead of
// using an empty optional.
std::string FileText(const std::string& path) {
  const auto bytes = FileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

void WriteText(const std::string& path, const std::string& text, mode_t mode = 0600) {
  // The unnamed stream is closed at the end of this statement, so the bytes are in the file before
  // the mode changes.
  std::ofstream(path, std::ios::binary) << text;
  // Set explicitly because the umask can narrow the mode of a new file, and an existing file keeps
  // the one it had.
  chmod(path.c_str(), mode);
}

mode_t Mode(const std::string& path) {
  struct stat info {};
  // The mask drops the file type and special bits. A file that cannot be examined gives 0, which
  // matches none of the modes expected here.
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Names in the folder that are temporary files of a save.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    // Looser than the names a save sweeps, so temporaries that must survive are listed too. The
    // order is that of the directory, which is unspecified.
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Version n of a file that shows whether it is whole: its size follows from n, every byte after
// the 4-byte version is n's low byte.
TBytes Version(std::uint32_t n) {
  // Version 1 has 1004 + 7919 = 8923 bytes and version 7 has 1004 + 5433 = 6437. The remainder
  // keeps every size between 1004 and 51003, even for a number read from damaged bytes.
  TBytes bytes(4 + 1000 + (n * 7919) % 50000, static_cast<std::uint8_t>(n));
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
  return bytes;
}

// The version a whole file holds; nothing for a missing or partial one.
std::optional<std::uint32_t> WholeVersion(const std::string& path) {
  const auto bytes = FileBytes(path);
  // The number is read from the first four bytes, so a shorter file has to be turned away first.
  if (!bytes || bytes->size() < 4) return std::nullopt;
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>((*bytes)[static_cast<std::size_t>(i)]) << (8 * i);
  // Building the version again and comparing all of it catches a cut file, a wrong length and a
  // mix of two saves.
  return *bytes == Version(n) ? std::optional(n) : std::nullopt;
}

class ReplaceFileTest : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

  TempFolder folder_;
};

TEST_F(ReplaceFileTest, WritesTheBytesAndKeepsOrSetsThePermissions) {
  struct Case {
    const char* name;
    std::optional<mode_t> before;  // nothing: the file is new
    mode_t after;
    TReplaceSync sync;
  };
  constexpr auto disc = TReplaceSync::ToDisc, processes = TReplaceSync::ToProcesses;
  // A new file gets 0600 and an existing one keeps its mode. Both sync choices must give the same
  // visible result.
  for (const Case& c : {Case{"new", std::nullopt, 0600, disc}, Case{"shared", 0644, 0644, disc},
                        Case{"group", 0640, 0640, disc}, Case{"new unflushed", std::nullopt, 0600, processes},
                        Case{"shared unflushed", 0644, 0644, processes}}) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    // Longer than the new text, so writing over it without shortening the file would leave a
    // visible tail.
    if (c.before) WriteText(path, "old content that is longer", *c.before);
    const TReplaceResult result = ReplaceFile(path, std::string_view("new"), {}, c.sync);
    EXPECT_TRUE(result.Replaced()) << result.Error;
    EXPECT_EQ(FileText(path), "new");
    EXPECT_EQ(Mode(path), c.after);
  }
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

TEST_F(ReplaceFileTest, TheOldFileBecomesTheBackup) {
  const std::string path = Path("config.dat"), backup = Path("config.bak");
  EXPECT_TRUE(ReplaceFile(path, std::string_view("first"), backup).Replaced());
  EXPECT_FALSE(fs::exists(backup)) << "no old file, so no backup";
  // An older backup is in the way and must give way to the "first" file.
  WriteText(backup, "older backup");
  // Differs from the 0600 of the older backup, so finding 0640 on the backup shows that the mode
  // came from the old file.
  chmod(path.c_str(), 0640);
  const TReplaceResult result = ReplaceFile(path, std::string_view("second"), backup);
  EXPECT_TRUE(result.Replaced());
  EXPECT_THAT(result.BackupError, IsEmpty());
  EXPECT_EQ(FileText(path), "second");
  EXPECT_EQ(FileText(backup), "first");
  EXPECT_EQ(Mode(backup), 0640);
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

TEST_F(ReplaceFileTest, ABackupThatCannotBeMadeStillReplacesTheFile) {
  const std::string path = Path("config.dat"), backup = Path("config.bak");
  WriteText(path, "old");
  // A folder under the backup's name cannot be replaced by a file, which makes only the backup
  // step fail. That is reported in BackupError and does not stop the save.
  fs::create_directory(backup);
  const TReplaceResult result = ReplaceFile(path, std::string_view("new"), backup);
  EXPECT_TRUE(result.Replaced());
  EXPECT_THAT(result.BackupError, HasSubstr(backup));
  EXPECT_EQ(FileText(path), "new");
  EXPECT_TRUE(fs::is_directory(backup));
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

TEST_F(ReplaceFileTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
  WriteText(Path("real"), "kept");
  fs::create_symlink(Path("real"), Path("link"));
  fs::create_directory(Path("folder"));
  // Opening a pipe that has no writer for plain reading blocks, so a save that read its target
  // before checking the type could hang here.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"link", "a symbolic link"}, {"folder", "a folder"}, {"pipe", "a named pipe or socket"}};
  // Only the superuser may make a device node: a copy of /dev/full, as a program run as root meets it.
  if (mknod(Path("device").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) cases.emplace_back("device", "a device");
  for (const auto& [name, kind] : cases) {
    SCOPED_TRACE(name);
    // Looks at the link itself; fs::status would follow it and report the regular file behind it.
    const fs::file_status before = fs::symlink_status(Path(name));
    const TReplaceResult result = ReplaceFile(Path(name), std::string_view("new"), Path(name + ".bak"));
    EXPECT_FALSE(result.Replaced());
    EXPECT_THAT(result.Error, HasSubstr(Path(name)));
    EXPECT_THAT(result.Error, HasSubstr(kind));
    EXPECT_EQ(fs::symlink_status(Path(name)).type(), before.type());
    EXPECT_FALSE(fs::exists(Path(name + ".bak")));
  }
  // The link's target must not have been written through the link.
  EXPECT_EQ(FileText(Path("real")), "kept");
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

TEST_F(ReplaceFileTest, AFolderThatDoesNotExistIsAClearError) {
  // The parent folder is what is missing: a save does not create it, and the error carries both
  // the path and the system's reason.
  const std::string path = Path("missing/config.dat");
  const TReplaceResult result = ReplaceFile(path, std::string_view("new"));
  EXPECT_FALSE(result.Replaced());
  EXPECT_THAT(result.Error, HasSubstr(path));
  EXPECT_THAT(result.Error, HasSubstr("No such file or directory"));
}

TEST_F(ReplaceFileTest, LeftoverTemporariesAreSweptButALiveWritersAreKept) {
  const std::string path = Path("config.dat");
  // A swept name is a dot, the file's name, ".tmp-" and six characters. "short" has only five and
  // stays, as does the one for other.dat, which this save does not name.
  WriteText(Path(".config.dat.tmp-AbC123"), "left by a crash");
  WriteText(Path(".config.bak.tmp-zz9ZZ9"), "left by a crash");
  WriteText(Path(".config.dat.tmp-short"), "not one of ours");
  WriteText(Path(".other.dat.tmp-AbC123"), "another file's");
  WriteText(Path(".config.dat.tmp-L1ve00"), "being written");
  const int live = open(Path(".config.dat.tmp-L1ve00").c_str(), O_RDONLY | O_CLOEXEC);
  // The lock marks the temporary as in use. flock locks belong to the open file, so the sweep
  // meets a conflict even though it runs in this same process.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  WriteText(path, "old");
  EXPECT_TRUE(ReplaceFile(path, std::string_view("new"), Path("config.bak")).Replaced());
  close(live);
  std::vector<std::string> left = Temporaries(folder_.Path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".config.dat.tmp-L1ve00", ".config.dat.tmp-short", ".other.dat.tmp-AbC123"}));
}

// Each point of a save at which the process may die leaves a whole file and a whole backup, and
// the next save sweeps what the dead one left.
TEST_F(ReplaceFileTest, AProcessKilledAtEachStepLeavesWholeFiles) {
  const std::string path = Path("remarks.dat"), backup = Path("remarks.bak");
  struct Case {
    TReplaceStep step;
    std::uint32_t target, backup;  // versions afterwards, old file 2 and old backup 1
  };
  // The backup is replaced before the target, so a death between the two leaves version 2 in both
  // files. No step leaves the old content in neither.
  for (const Case& c : {Case{TReplaceStep::TemporaryWritten, 2, 1}, Case{TReplaceStep::BackupWritten, 2, 1},
                        Case{TReplaceStep::BackupReplaced, 2, 2}, Case{TReplaceStep::TargetReplaced, 3, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    // Each round starts again from backup 1 and target 2, whatever the round before left.
    ASSERT_TRUE(ReplaceFile(backup, Version(1)).Replaced());
    ASSERT_TRUE(ReplaceFile(path, Version(2)).Replaced());
    const pid_t child = fork();
    if (child == 0) {
      // Set after the fork, so only the child has the hook and the parent's later saves run
      // through.
      SetReplaceStepHook([&](TReplaceStep step) {
        if (step == c.step) raise(SIGKILL);
      });
      ReplaceFile(path, Version(3), backup);
      // Reached only if the step never came; exit code 0 then fails the check for -1. _exit also
      // skips destructors, which would remove the folder the parent still uses.
      _exit(0);
    }
    EXPECT_EQ(ExitCode(child), -1) << "killed";
    EXPECT_EQ(WholeVersion(path), c.target);
    EXPECT_EQ(WholeVersion(backup), c.backup);
    ASSERT_TRUE(ReplaceFile(path, Version(4), backup).Replaced());
    EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
  }
}

TEST_F(ReplaceFileTest, AProcessKilledAtRandomAlwaysLeavesWholeFiles) {
  const std::string path = Path("remarks.dat"), backup = Path("remarks.bak");
  ASSERT_TRUE(ReplaceFile(path, Version(0)).Replaced());
  // A fixed seed repeats the same delays in each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(33);
  std::uint32_t next = 1;
  for (int round = 0; round < 150; ++round) {
    const std::uint32_t first = next;
    // Rounds start at 1, 1001, 2001 and so on, so the numbers keep rising from one child to the
    // next.
    next += 1000;
    const pid_t child = fork();
    if (child == 0) {
      // Has no end: the child leaves only by the kill and cannot run on into the parent's checks.
      for (std::uint32_t n = first;; ++n) ReplaceFile(path, Version(n), backup);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    ASSERT_EQ(ExitCode(child), -1);
    ASSERT_TRUE(WholeVersion(path)) << "round " << round;
    // The backup may be missing while no save has got as far as making one; once there, it must be
    // whole.
    ASSERT_TRUE(!fs::exists(backup) || WholeVersion(backup)) << "round " << round;
    // What one killed save leaves: at most its own temporary file and that of its backup.
    ASSERT_LE(Temporaries(folder_.Path()).size(), 2U) << "round " << round;
  }
  ASSERT_TRUE(ReplaceFile(path, Version(next), backup).Replaced());
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

TEST_F(ReplaceFileTest, ProcessesSavingAtOnceAllSucceedAndReadersAlwaysFindTheFile) {
  const std::string path = Path("config.dat"), backup = Path("config.bak");
  // Saved before any child starts, so the reader may count a missing file as a failure.
  ASSERT_TRUE(ReplaceFile(path, Version(0)).Replaced());
  constexpr int Writers = 4, Saves = 20;
  StartGate gate;
  std::vector<pid_t> children;
  for (int w = 0; w < Writers; ++w) {
    children.push_back(gate.Start([&, w] {
      for (int s = 1; s <= Saves; ++s) {
        // Writer 2's fifth save is version 2005. With 20 saves each, no two writers share a
        // number.
        const TReplaceResult result = ReplaceFile(path, Version(static_cast<std::uint32_t>(w * 1000 + s)), backup);
        if (!result.Replaced() || !result.BackupError.empty()) return false;
      }
      return true;
    }));
  }
  const pid_t reader = gate.Start([&] {
    // Reads while the writers replace both files. A moment without the target, or with a partial
    // file under either name, ends the child with a failure.
    for (int r = 0; r < 2000; ++r)
      if (!WholeVersion(path) || (fs::exists(backup) && !WholeVersion(backup))) return false;
    return true;
  });
  // Opened once the writers and the reader are all set up, so that they overlap; waiting for them
  // comes after.
  gate.Open();
  for (const pid_t child : children) EXPECT_EQ(ExitCode(child), 0);
  EXPECT_EQ(ExitCode(reader), 0);
  // Which writer finishes last is not fixed, so only wholeness is checked.
  EXPECT_TRUE(WholeVersion(path));
  EXPECT_THAT(Temporaries(folder_.Path()), IsEmpty());
}

}  // namespace
}  // namespace qv
