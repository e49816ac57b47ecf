/*
 * Stores in the registry where the TV-card recorder and the set-up program are and that Quorvane
 * should use them. WriteInterfaceSettings runs the writes in a fixed order and stops at the first
 * that fails, returning its step. The single writers go through WriteKey, which turns a key that
 * won't open or a failed write into false. Program settings go to the current user's hive, the
 * interface key to the machine's.
 */
#include "tvcard/setup/interface_registry.h"

#include <filesystem>
#include <functional>

#include "platform/core/registry.h"

namespace qv {
namespace {

// The console recorder beside the set-up program.
std::string ConsoleRecorderFile(const std::string& setupProgramFile) {
  // Swaps the file name and keeps the folder: "/opt/qv/Setup4Quorvane" becomes "/opt/qv/Tapewell".
  return (std::filesystem::path(setupProgramFile).parent_path() / ConsoleRecorderFileName).string();
}

// Opens the key and runs the writes; false when the key does not open or a write fails.
bool WriteKey(HKEY hive, const char* key, bool canCreate, const std::function<void(TRegistry&)>& write) {
  TRegistry reg;
  reg.SetRootKey(hive);
  if (!reg.OpenKey(key, canCreate)) return false;
  // Only registry errors become false; other exceptions pass through to the caller.
  try {
    write(reg);
  } catch (const ERegistryException&) {
    return false;
  }
  return true;
}

// With canCreate false the write succeeds only if the program's key already exists.
bool WriteProgramString(const char* name, const std::string& value, bool canCreate) {
  return WriteKey(HKEY_CURRENT_USER, ProgramKeyPath, canCreate,
                  [&](TRegistry& reg) { reg.WriteString(name, value); });
}

bool WriteProgramInteger(const char* name, std::int32_t value) {
  return WriteKey(HKEY_CURRENT_USER, ProgramKeyPath, true,
                  [&](TRegistry& reg) { reg.WriteInteger(name, value); });
}

}  // namespace

bool WriteRecorderWendrakeCallFile(const std::string& path) {
  return WriteProgramString("RecorderWendrakeCallFile", path, true);
}

// Doesn't create the key, so it relies on an earlier write such as WriteRecorderWendrakeCallFile
// having done so.
bool WriteRecorderWendrakeConfig(const std::string& path) {
  return WriteProgramString("RecorderWendrakeConfig", path, false);
}

bool WriteRecorderType(std::int32_t value) { return WriteProgramInteger("RecorderType", value); }

bool WriteRecorderWendrake(std::int32_t value) {
  return WriteProgramInteger("RecorderWendrake", value);
}

// The two paths are written only when the key is new, whereas IsInitialized is set on each call.
bool WriteInterfaceKey(const std::string& setupProgramFile, std::int32_t isInitialized) {
  TRegistry probe;
  probe.SetRootKey(HKEY_LOCAL_MACHINE);
  // An existing key keeps the places it recorded, even when the set-up program has moved.
  if (!probe.KeyExists(InterfaceKeyPath) &&
      !WriteKey(HKEY_LOCAL_MACHINE, InterfaceKeyPath, true, [&](TRegistry& reg) {
        reg.WriteString("Setup", setupProgramFile);
        reg.WriteString("Recorder", ConsoleRecorderFile(setupProgramFile));
      })) {
    return false;
  }
  // The key exists by now, either from before or from the write above, so it is opened without
  // creating it.
  return WriteKey(HKEY_LOCAL_MACHINE, InterfaceKeyPath, false,
                  [&](TRegistry& reg) { reg.WriteInteger("IsInitialized", isInitialized); });
}

TInterfaceStep WriteInterfaceSettings(const std::string& setupProgramFile) {
  const std::function<bool()> steps[] = {
      [&] { return WriteRecorderWendrakeCallFile(ConsoleRecorderFile(setupProgramFile)); },
      [&] { return WriteRecorderWendrakeConfig(setupProgramFile); },
      [] { return WriteRecorderType(TvCardRecorderType); },
      [] { return WriteRecorderWendrake(1); },
      [&] { return WriteInterfaceKey(setupProgramFile, 1); },
  };
  for (std::size_t step = 0; step < std::size(steps); ++step) {
    // The index becomes the step's enum value, so the array must keep the order of TInterfaceStep.
    // If the second write fails, the result is the step with value 1, and the first write stays in
    // place.
    if (!steps[step]()) return static_cast<TInterfaceStep>(step);
  }
  return TInterfaceStep::Done;
}

}  // namespace qv
