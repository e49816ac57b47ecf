/*
 * Checks the registry class against hive files in a temporary folder, one .reg file for each root
 * key used. The fixture points QUORVANE_REGISTRY_ROOT at that folder and collects the log, so
 * tests can look at return values, exceptions, files and messages together. Beyond plain reading
 * and writing, the tests cover the merged classes root, injected write faults, repair of damaged
 * files and changes made by other processes. Several TRegistry objects in one test work on the
 * same hives, so a change through one must show in the others.
 */
#include "platform/core/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/core/diagnostics.h"
#include "platform/core/regedit4.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;

// Creates the folders first, since a root chosen by UseRoot need not exist yet. The stream is a
// temporary, so the file is closed and complete when the statement ends.
void WriteFileText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted because a directory is listed in no particular order, and callers compare or index the
// result.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseRoot(folder_.Path() + "/registry");
    // The sink writes to this fixture's log_, so TearDown has to put the previous one back before
    // the fixture is destroyed.
    previousSink_ = SetPlatformLogSink([this](std::uint8_t kind, const std::string& text) {
      log_.push_back(std::to_string(kind) + " " + text);
    });
  }
  void TearDown() override { SetPlatformLogSink(previousSink_); }

  // May be called again within a test to move to another root. It creates no folder, which lets a
  // test check that reading alone leaves nothing on disk.
  void UseRoot(const std::string& root) {
    root_ = root;
    env_.Set("QUORVANE_REGISTRY_ROOT", root);
  }
  fs::path Hive(const char* name) const { return fs::path(root_) / (std::string(name) + ".reg"); }

  TempFolder folder_;
  ScopedEnvironment env_;
  std::string root_;
  std::vector<std::string> log_;
  TPlatformLogSink previousSink_;
};

TEST_F(RegistryTest, EveryValueTypeComesBackFromTheFile) {
  std::vector<std::uint8_t> allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<std::uint8_t>(i));
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Ostrel-Systems\\Quorvane", true));
    reg.WriteString("Title", "Grüße aus Köln – 10 €");
    reg.WriteString("LastSearch", "Tatort\r\nKrimi");
    reg.WriteString("", "default");
    reg.WriteInteger("Language", 7);
    reg.WriteInteger("Negative", -2);
    reg.WriteBool("HideStartWindow", true);
    reg.WriteBinaryData("Blob", allBytes);
    reg.WriteMultiString("Cities", {"Köln", "Düsseldorf"});
  }
  // The lock file stays beside the hive after the registry object is gone.
  EXPECT_THAT(FileNames(root_), ElementsAre("HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"));

  // A second root holding a copy of the file makes the next reads parse it afresh.
  const std::string copy = folder_.Path() + "/copy";
  fs::create_directories(copy);
  // Only the hive is copied, so what is read below can come from nothing but its text.
  fs::copy_file(Hive("HKEY_CURRENT_USER"), copy + "/HKEY_CURRENT_USER.reg");
  UseRoot(copy);

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Ostrel-Systems\\Quorvane"));
  EXPECT_EQ(reg.ReadString("Title"), "Grüße aus Köln – 10 €");
  EXPECT_EQ(reg.ReadString("LastSearch"), "Tatort\r\nKrimi");
  EXPECT_EQ(reg.ReadString(""), "default");
  EXPECT_EQ(reg.ReadInteger("Language"), 7);
  // A DWORD has no sign of its own; -2 must still come back as -2 and not as 4294967294.
  EXPECT_EQ(reg.ReadInteger("Negative"), -2);
  EXPECT_TRUE(reg.ReadBool("HideStartWindow"));
  EXPECT_EQ(reg.ReadBinaryData("Blob"), allBytes);
  EXPECT_THAT(reg.ReadMultiString("Cities"), ElementsAre("Köln", "Düsseldorf"));
  EXPECT_EQ(reg.GetDataType("Title"), rdString);
  EXPECT_EQ(reg.GetDataType("Language"), rdInteger);
  // A bool is stored as an integer, so its type cannot be told from that of a number.
  EXPECT_EQ(reg.GetDataType("HideStartWindow"), rdInteger);
  EXPECT_EQ(reg.GetDataType("Blob"), rdBinary);
  EXPECT_EQ(reg.GetDataType("Cities"), rdMultiString);
  // Reading back a hive the class wrote itself must not report any damage.
  EXPECT_TRUE(log_.empty());
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndListSorted) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Ostrel-Systems\\Quorvane", true));
  // Opens the key made one line above instead of creating a second one, although creating is
  // allowed.
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\ostrel-systems\\QUORVANE", true));
  reg.WriteInteger("LogWin", 1);
  reg.WriteInteger("LOGWIN", 3);
  EXPECT_EQ(reg.ReadInteger("logwin"), 3);
  // The second write replaced the value but left the name as it was first spelled.
  EXPECT_THAT(reg.GetValueNames(), ElementsAre("LogWin"));

  for (const char* name : {"beta", "Äpfel", "zeta", "_x", "Alpha"}) {
    ASSERT_TRUE(reg.OpenKey(std::string("\\Software\\") + name, true)) << name;
  }
  ASSERT_TRUE(reg.OpenKey("\\software", false));
  // The order is that of the names in capitals: "_" comes after "Z" there, so "_x" follows "zeta",
  // whereas in small letters it would come before "a". "Äpfel" is last because its first letter
  // lies beyond ASCII.
  EXPECT_THAT(reg.GetKeyNames(),
              ElementsAre("Alpha", "beta", "Ostrel-Systems", "zeta", "_x", "Äpfel"));
  EXPECT_TRUE(reg.KeyExists("ÄPFEL"));
  EXPECT_TRUE(reg.KeyExists("äpfel"));
}

TEST_F(RegistryTest, MissingValuesAndWrongTypesAsTheClassLibraryHasThem) {
  TRegistry reg;
  // No key has been opened yet and no hive file exists; the read must still answer with an empty
  // string.
  EXPECT_EQ(reg.ReadString("Nope"), "");
  EXPECT_FALSE(reg.KeyExists("\\Software"));
  EXPECT_FALSE(fs::exists(root_)) << "reading creates nothing";

  ASSERT_TRUE(reg.OpenKey("\\Software\\Ostrel-Systems\\Quorvane", true));
  reg.WriteString("Text", "12");
  reg.WriteInteger("Number", 12);
  reg.WriteBinaryData("Bytes", std::vector<std::uint8_t>{1, 2});
  EXPECT_FALSE(reg.ValueExists("Nope"));
  EXPECT_EQ(reg.GetDataType("Nope"), rdUnknown);
  EXPECT_EQ(reg.ReadString("Nope"), "");
  EXPECT_TRUE(reg.ReadBinaryData("Nope").empty());
  EXPECT_TRUE(reg.ReadMultiString("Nope").empty());
  // A missing number or bool raises an exception, while a missing string, byte list or string list
  // reads as empty. Callers therefore need ValueExists or a handler before reading numbers.
  EXPECT_THAT([&] { reg.ReadInteger("Nope"); },
              ThrowsMessage<ERegistryException>("Failed to get data for 'Nope'"));
  EXPECT_THAT([&] { reg.ReadBool("Nope"); },
              ThrowsMessage<ERegistryException>("Failed to get data for 'Nope'"));

  // A value that exists with another type raises a different message from a missing one, and
  // nothing is converted: the text "12" is not read as a number.
  const std::pair<const char*, std::function<void()>> wrongTypes[] = {
      {"Text", [&] { reg.ReadInteger("Text"); }},
      {"Number", [&] { reg.ReadString("Number"); }},
      {"Text", [&] { reg.ReadBinaryData("Text"); }},
      {"Bytes", [&] { reg.ReadMultiString("Bytes"); }},
  };
  for (const auto& [name, read] : wrongTypes) {
    EXPECT_THAT(read, ThrowsMessage<ERegistryException>("Invalid data type for '" +
                                                        std::string(name) + "'"));
  }
}

TEST_F(RegistryTest, KeysByRelativeAndAbsolutePaths) {
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software", false));
  ASSERT_TRUE(reg.OpenKey("\\Software\\", true));
  // Without a leading backslash the path goes on from the open key, here from Software. The
  // closing backslash given above leaves no trace in CurrentPath.
  ASSERT_TRUE(reg.OpenKey("Sub\\Deeper", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Sub\\Deeper");
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  // A failed open keeps the key that was open before, so the write below goes to
  // Software\Sub\Deeper.
  EXPECT_EQ(reg.CurrentPath(), "Software\\Sub\\Deeper");
  reg.WriteString("Value", "x");

  reg.CloseKey();
  EXPECT_EQ(reg.CurrentPath(), "");
  // With no key open, a relative path counts from the root.
  EXPECT_TRUE(reg.KeyExists("SOFTWARE\\sub\\deeper"));
  // Deletes the key with everything below it, but leaves the parent, as the checks below show.
  EXPECT_TRUE(reg.DeleteKey("\\Software\\Sub"));
  EXPECT_FALSE(reg.KeyExists("Software\\Sub\\Deeper"));
  EXPECT_FALSE(reg.DeleteKey("\\Software\\Sub"));
  EXPECT_TRUE(reg.KeyExists("Software"));

  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  // Each root key has its own tree, so the Software key of the user is not found here.
  EXPECT_FALSE(reg.KeyExists("Software"));
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", true));
  reg.WriteString("ProgramFilesDir", "/opt");
  EXPECT_TRUE(fs::exists(Hive("HKEY_LOCAL_MACHINE")));
  EXPECT_TRUE(reg.DeleteValue("programfilesdir"));
  EXPECT_FALSE(reg.DeleteValue("ProgramFilesDir"));
}

TEST_F(RegistryTest, RefusedChangesRaiseOrReturnFalse) {
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey("\\Software\\Q", true));
  writer.WriteString("Kept", "1");

  TRegistry reader;
  EXPECT_FALSE(reader.OpenKeyReadOnly("\\Software\\Missing"));
  ASSERT_TRUE(reader.OpenKeyReadOnly("\\Software\\Q"));
  // Through a key opened for reading only, a write raises an exception, but a deletion just
  // returns false, so callers have to check that result.
  EXPECT_THAT([&] { reader.WriteString("Kept", "2"); },
              ThrowsMessage<ERegistryException>("Failed to set data for 'Kept'"));
  EXPECT_FALSE(reader.DeleteValue("Kept"));
  EXPECT_FALSE(reader.DeleteKey("\\Software\\Q"));
  EXPECT_EQ(reader.ReadString("Kept"), "1");

  EXPECT_THAT([&] { writer.WriteString("Line\nBreak", "x"); },
              ThrowsMessage<ERegistryException>("Failed to set data for 'Line\nBreak'"));
  EXPECT_THAT(
      [&] {
        // An empty string marks the end of a REG_MULTI_SZ list, so {"a", ""} could not be told
        // from {"a"} when read back. It is refused instead of being shortened.
        writer.WriteMultiString("List", {"a", ""});
      },
      ThrowsMessage<ERegistryException>("Failed to set data for 'List'"));
  // A control character in a key name makes the open return false; in a value name, as above, it
  // raises an exception.
  EXPECT_FALSE(writer.OpenKey("Bad\tName", true));

  // The open key deleted by someone else: reads find nothing, writes fail.
  ASSERT_TRUE(TRegistry().DeleteKey("\\Software\\Q"));
  EXPECT_EQ(writer.ReadString("Kept"), "");
  EXPECT_THAT([&] { writer.WriteInteger("Late", 1); },
              ThrowsMessage<ERegistryException>("Failed to set data for 'Late'"));
  // Refusals reach the caller only and are not logged.
  EXPECT_TRUE(log_.empty());
}

TEST_F(RegistryTest, ClassesRootShowsTheUsersClassesOverTheMachines) {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\Classes\\Shared", true));
  machine.WriteString("", "machine");
  ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\Classes\\MachineOnly", true));
  TRegistry user;
  // Spelled differently from the machine's "Shared" on purpose: the merged list must show one
  // entry, in the user's spelling.
  ASSERT_TRUE(user.OpenKey("\\Software\\Classes\\shared", true));
  user.WriteString("", "user");
  ASSERT_TRUE(user.OpenKey("\\Software\\Classes\\UserOnly", true));

  TRegistry classes;
  classes.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(classes.OpenKeyReadOnly("\\"));
  EXPECT_THAT(classes.GetKeyNames(), ElementsAre("MachineOnly", "shared", "UserOnly"));
  ASSERT_TRUE(classes.OpenKey("\\Shared", false));
  EXPECT_EQ(classes.ReadString(""), "user");

  // A change goes where the key is, a new key to the machine's classes.
  classes.WriteString("Added", "u");
  EXPECT_EQ(user.ReadString(""), "");  // user still has UserOnly open
  ASSERT_TRUE(user.OpenKey("\\Software\\Classes\\Shared", false));
  EXPECT_EQ(user.ReadString("Added"), "u");
  // The key exists in neither hive, so it is created among the machine's classes.
  ASSERT_TRUE(classes.OpenKey("\\New\\Sub", true));
  EXPECT_TRUE(machine.KeyExists("\\SOFTWARE\\Classes\\New\\Sub"));
  EXPECT_TRUE(classes.DeleteKey("\\MachineOnly"));
  EXPECT_FALSE(machine.KeyExists("\\SOFTWARE\\Classes\\MachineOnly"));
  // Removes the user's key only, after which the machine's key of the same name comes into view
  // again.
  EXPECT_TRUE(classes.DeleteKey("\\Shared"));
  EXPECT_FALSE(user.KeyExists("\\Software\\Classes\\Shared"));
  ASSERT_TRUE(classes.OpenKey("\\Shared", false));
  EXPECT_EQ(classes.ReadString(""), "machine");
}

TEST_F(RegistryTest, WriteFaultFailsTheChangesOfOneHive) {
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\Vendor", true));
  machine.WriteString("Before", "1");
  std::vector<std::string> asked;
  // Called with the path of the key about to change; returning true makes the change fail. It
  // records to a local list by reference, so it must be removed before the test ends.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, [&](const std::string& keyPath) {
    asked.push_back(keyPath);
    return true;
  });
  EXPECT_THAT([&] { machine.WriteString("After", "2"); },
              ThrowsMessage<ERegistryException>("Failed to set data for 'After'"));
  EXPECT_FALSE(machine.OpenKey("\\SOFTWARE\\Vendor\\New", true));
  EXPECT_FALSE(machine.DeleteValue("Before"));
  EXPECT_FALSE(machine.DeleteKey("\\SOFTWARE\\Vendor"));
  TRegistry classes;
  classes.SetRootKey(HKEY_CLASSES_ROOT);
  // The key is in neither hive, so creating it would go to the machine's hive and meets the fault.
  EXPECT_FALSE(classes.OpenKey("\\CLSID", true));
  // The user's hive is not touched by the machine's fault, and a key of the user's classes is
  // changed there.
  TRegistry user;
  EXPECT_TRUE(user.OpenKey("\\Software\\Classes\\CLSID", true));
  ASSERT_TRUE(classes.OpenKey("\\CLSID", false));
  // CLSID now exists among the user's classes, so this write goes there and the fault is not
  // asked.
  classes.WriteString("", "user's");
  // An empty function removes the fault.
  SetRegistryWriteFault(HKEY_LOCAL_MACHINE, {});

  // One entry for each refused change, in order: the value, the new key, the deleted value, the
  // deleted key and the key under the classes root. The user's changes add none.
  EXPECT_THAT(asked, ElementsAre("SOFTWARE\\Vendor", "SOFTWARE\\Vendor\\New", "SOFTWARE\\Vendor",
                                 "SOFTWARE\\Vendor", "Software\\Classes\\CLSID"));
  EXPECT_EQ(machine.ReadString("Before"), "1");
  EXPECT_FALSE(machine.ValueExists("After"));
  machine.WriteString("After", "2");
  EXPECT_EQ(user.ReadString(""), "user's");
}

TEST_F(RegistryTest, DamagedHiveIsKeptAsideAndRepaired) {
  const std::string good = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:00000001\n";
  const std::string cases[] = {good + "\"Cut\"=hex:01,02,0", good + "garbage\n\"After\"=\"x\"\n"};
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const std::string& damaged = cases[n];
    // A root of its own for each case, so that the second hive is read afresh and not taken for
    // the first.
    UseRoot(folder_.Path() + "/damaged-" + std::to_string(n));
    WriteFileText(Hive("HKEY_CURRENT_USER"), damaged);
    log_.clear();

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", false)) << damaged;
    EXPECT_EQ(reg.ReadInteger("Good"), 1);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_THAT(log_[0], HasSubstr("1 registry hive \"" + Hive("HKEY_CURRENT_USER").string() +
                                   "\" is damaged (line 5"));
    EXPECT_THAT(log_[0],
                HasSubstr("kept as \"" + Hive("HKEY_CURRENT_USER").string() + ".damaged-"));

    const std::vector<std::string> files = FileNames(root_);
    // The hive, the copy set aside and the lock file. In sorted order ".reg.damaged-" falls
    // between ".reg" and ".reg.lock", which makes the copy files[1].
    ASSERT_EQ(files.size(), 3u);
    EXPECT_THAT(files[1], HasSubstr("HKEY_CURRENT_USER.reg.damaged-"));
    // The copy holds the damaged text unchanged, so what the repair dropped can still be recovered
    // by hand.
    EXPECT_EQ(ReadWholeFileText(fs::path(root_) / files[1]), damaged);
    // The hive is already sound again at this point, before anything has been written through reg.
    EXPECT_FALSE(ParseRegedit4(ReadWholeFileText(Hive("HKEY_CURRENT_USER")), "HKEY_CURRENT_USER").damage);

    reg.WriteString("More", "y");
    EXPECT_EQ(reg.ReadInteger("Good"), 1);
    EXPECT_EQ(log_.size(), 1u) << "reported once";
  }
}

TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeen) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\Q", true));
  reg.WriteInteger("Language", 7);
  // Read once before the child starts, so that an answer remembered from here would show as a
  // stale 7 below.
  EXPECT_EQ(reg.ReadInteger("Language"), 7);

  StartGate gate;
  const pid_t child = gate.Start([] {
    TRegistry other;
    // Opened without creating, so the child must find the key that this process wrote.
    other.OpenKey("\\Software\\Q", false);
    other.WriteInteger("Language", 9);
    return true;
  });
  gate.Open();
  ASSERT_EQ(ExitCode(child), 0);
  EXPECT_EQ(reg.ReadInteger("Language"), 9);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int Writes = 40;
  StartGate gate;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = gate.Start([p] {
      TRegistry reg;
      for (int i = 0; i < Writes; ++i) {
        // Opened anew in each round, so that opening and creating the key race with the other
        // process as well.
        if (!reg.OpenKey("\\Software\\Race", true)) return false;
        // No two writes share a name, so a change overwritten by the other process shows up as a
        // missing value: all 2 * 40 = 80 must be there.
        reg.WriteInteger("p" + std::to_string(p) + "-" + std::to_string(i), i);
      }
      return true;
    });
  }
  gate.Open();  // both children start now
  for (const pid_t child : children) EXPECT_EQ(ExitCode(child), 0);

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Race"));
  EXPECT_EQ(reg.GetValueNames().size(), 2u * Writes);
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < Writes; ++i) {
      EXPECT_EQ(reg.ReadInteger("p" + std::to_string(p) + "-" + std::to_string(i)), i);
    }
  }
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace qv
