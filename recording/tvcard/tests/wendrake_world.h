#pragma once
// The TV-card software as the recorder meets it in tests: the fake scheduler registered in a
// registry of the test's own, its task file and capture folders, and a program folder holding
// the built Tapewell (as "Tapewell"), channels.dat and names.dat. Tapewell finds that folder
// through QUORVANE_PROGRAM_DIR, which is set for the children the test starts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"
#include "peers/fakescheduler/task_store.h"
#include "platform/com/registration.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/interface_registry.h"
#include "tvcard/setup/name_table.h"

namespace qv::test {

class TWendrakeWorld {
public:
  // The device type and channel Tapewell plans KANUMs 512 and 4711 on.
  static constexpr std::int32_t DeviceType = 4;
  static constexpr std::int32_t ChannelId = 42;
  static constexpr std::int32_t OtherChannelId = 43;

  TWendrakeWorld() {
    // Local time is Central European, in its winter time (the clock runs from a January day),
    // so that the UTC the scheduler keeps is an hour before it.
    SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3");
    std::filesystem::create_directories(ProgramFolder());
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    env.Set("QUORVANE_PROGRAM_DIR", ProgramFolder());
    WriteString(FakeSchedulerKeyPath, "Task file", TaskFile());
    WriteString("\\Software\\Wendrake Systems\\VEXA Sat\\TV Preferences", "Capture directory",
                folder.Path() + "/capture");
    TRegistry program;
    EXPECT_TRUE(program.OpenKey(ProgramKeyPath, true));
    // Two lines name the first channel: the first one counts, for Tapewell and the recorder.
    CChannelTable channels;
    channels.Add({"0000512", DeviceType, ChannelId});
    channels.Add({"0000777", DeviceType, ChannelId});
    channels.Add({"0004711", DeviceType, OtherChannelId});
    EXPECT_TRUE(channels.Save(ProgramFolder() + "/channels.dat"));
    CNameTable names;
    names.SetName(ChannelId, "Das Erste");
    names.SetName(OtherChannelId, "ZDF");
    EXPECT_TRUE(names.Save(ProgramFolder() + "/names.dat"));
    std::filesystem::create_symlink(QV_TAPEWELL, ProgramFolder() + "/Tapewell");
    EXPECT_TRUE(SaveSchedulerTasks(TaskFile(), {}));
  }

  ~TWendrakeWorld() { InitTimeZone(); }
  TWendrakeWorld(const TWendrakeWorld&) = delete;
  TWendrakeWorld& operator=(const TWendrakeWorld&) = delete;

  void RegisterScheduler() const {
    ASSERT_EQ(RegisterServerLibrary(QV_FAKESCHEDULER, TRegistrationScope::PerUser, true), 0);
  }

  std::string ProgramFolder() const { return folder.Path() + "/vexa"; }
  // The path as the recorder stores it.
  std::string TapewellPath() const { return ProgramFolder() + "/Tapewell.exe"; }
  std::string TaskFile() const { return folder.Path() + "/scheduler/tasks.txt"; }
  std::vector<TSchedulerTask> Tasks() const { return LoadSchedulerTasks(TaskFile()); }

  static void WriteString(const std::string& Key, const char* Name, const std::string& Value) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key, true));
    registry.WriteString(Name, Value);
  }

  static std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  const std::int64_t startMs = SteadyMs();
  // A test may move the clock on by this much; the task thread reads the clock.
  std::atomic<std::int64_t> skipMs = 0;
  ScopedClockOverride clock{{[this] {
                               return DateTimeToUnixMilliseconds(EncodeDate(2030, 1, 10) + 0.5) + skipMs.load() +
                                      (SteadyMs() - startMs);
                             },
                             [] { return SteadyMs(); }}};
  TempFolder folder;
  ScopedEnvironment env;
};

}  // namespace qv::test
