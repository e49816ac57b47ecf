#include "shell/start/start_unit.h"

#include <chrono>
#include <optional>
#include <thread>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/ipc/remote_window.h"
#include "shell/start/command_line.h"

namespace qv {

bool LogMode = false;
bool DebugMode = false;
bool StartInTray = false;
bool SilentRemoval = false;
bool KeepUserFiles = false;
std::int32_t InstanceCommand = icNormalStart;
bool Terminating = false;
std::unique_ptr<TInstanceLock> InstanceLock;

namespace {

std::optional<TRemoteWindow> RunningStartWindow() { return TRemoteWindow::Find(StartWindowClass, GlobalProductName); }

// The running instance's start window leaves the bus after its shutdown has saved, and its lock
// goes with its process.
bool WaitForTheRunningInstanceToEnd() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(InstanceShutdownTimeoutMs);
  while (RunningStartWindow()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return InstanceLock->WaitUntilFree(InstanceShutdownTimeoutMs);
}

// A running instance that has no start window on the bus yet (still in its own start) is
// told nothing, and this run ends silently.
void HandToRunningInstance(const TRemoteWindow& window) {
  window.Send(WM_QV_INSTANCECOMMAND, static_cast<WPARAM>(InstanceCommand), 0, InstanceCommandTimeoutMs);
  // The running instance saves its files while it shuts down; removing them before it has
  // ended would let that last save bring them back.
  if (InstanceCommand == icRemove && !WaitForTheRunningInstanceToEnd()) {
    WriteLog(LogWarning, "messg: Inst: the running instance did not end in time");
  }
}

}  // namespace

void StartUnitInitialization(const std::vector<std::string>& arguments,
                             const TStartUnitServices& services) {
  const TCommandLine line = ParseCommandLine(arguments);
  LogMode = line.LogMode;
  DebugMode = line.DebugMode;
  StartInTray = line.StartInTray;
  SilentRemoval = line.SilentRemoval;
  KeepUserFiles = line.KeepUserFiles;
  InstanceCommand = line.InstanceCommand;
  Terminating = false;

  const std::string edition = services.CreateEdition(line.TellmarEdition);
  GlobalRegistryKey = "\\Software\\Ostrel-Systems\\" + edition;
  GlobalProductName = edition;

  InstanceLock = std::make_unique<TInstanceLock>(GlobalProductName);
  // The lock file can be lost under a running instance (its profile made anew); its start
  // window on the bus still tells that it runs.
  const auto window = RunningStartWindow();
  if (InstanceLock->AlreadyExists() || window) {
    Terminating = true;
    if (InstanceLock->Acquired()) InstanceLock->Release();
    if (window) HandToRunningInstance(*window);
    InstanceLock.reset();
  }
  if (InstanceCommand == icRemove) {
    services.RunRemoval(SilentRemoval, KeepUserFiles);
    Terminating = true;
  }
  if (InstanceCommand == icStop) Terminating = true;
}

void StartUnitFinalization() { InstanceLock.reset(); }

}  // namespace qv
