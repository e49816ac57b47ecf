#pragma once
// What runs before the start window exists: the switches, the edition, the registry key and
// the one instance per user. A second start hands its command to the running instance and ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/global_paths.h"
#include "platform/core/instance_lock.h"

namespace qv {

// Set by StartUnitInitialization and read-only afterwards, except Terminating, which later
// start-up steps set too and nobody clears. GlobalRegistryKey ("\Software\Ostrel-Systems\" + the
// edition name) and GlobalProductName (the edition name) live in foundation/files/global_paths.h.
extern bool LogMode;
extern bool DebugMode;
extern bool StartInTray;
extern bool SilentRemoval;
extern bool KeepUserFiles;
extern std::int32_t InstanceCommand;
extern bool Terminating;
extern std::unique_ptr<TInstanceLock> InstanceLock;

inline constexpr char StartWindowClass[] = "TfrmStart";
// How long a second start waits for the running instance to take its command, and with
// "-remove" for it to end, before it goes on.
inline constexpr int InstanceCommandTimeoutMs = 10000;
inline constexpr int InstanceShutdownTimeoutMs = 30000;

struct TStartUnitServices {
  // Makes the edition object (the media-centre edition when asked) and returns its name.
  std::function<std::string(bool tellmarEdition)> CreateEdition;
  // Runs the removal window with the two flags.
  std::function<void(bool silent, bool keepUserFiles)> RunRemoval;
};

// `arguments` without the program name.
void StartUnitInitialization(const std::vector<std::string>& arguments,
                             const TStartUnitServices& services);
// Gives the instance lock back (the edition object belongs to whoever made it).
void StartUnitFinalization();

}  // namespace qv
