// A program that owns the TV card on the fake driver's bus, as the maker's own viewer does:
//   fakewdrk_owner <hardware code> answer|silent <channel> <video input>
// It takes the card as owner and announces it. "answer" switches to what a client asks for, or
// tells the current channel or input, as an owner does; "silent" never answers. On SIGUSR1 it
// lets go of the card as a closing owner does (closing, released, gone); on SIGTERM it ends.
// Exit code 0; 1 for wrong arguments; 2 when the driver cannot be reached or another program
// holds the card.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "peers/fakewdrk/driver_hardware.h"
#include "platform/com/apartment.h"

namespace {

using qv::LONG;

constexpr qv::DWORD OwnerOpen = 0xE300;

LONG hardwareCode = 0;
qv::IDriverHardware* driver = nullptr;
std::atomic<LONG> currentChannel = 0;
std::atomic<LONG> currentInput = 0;
std::atomic<bool> holding = false;

void Announce(LONG code, LONG value) {
  driver->PostMessage(code, hardwareCode, 0, static_cast<LONG>(::getpid()), value);
}

std::int32_t Answer(qv::HardwareMessage message) {
  if (message.ProcessId == ::getpid() || message.HardwareCode != hardwareCode || !holding)
    return 0;
  if (message.Code == qv::MsgTvChannelRequest) {
    if (message.Value != qv::QueryChannelValue) currentChannel = message.Value;
    Announce(qv::MsgTvChannelChanged, currentChannel);
  } else if (message.Code == qv::MsgVideoSourceRequest) {
    if (message.Value != qv::QueryVideoSourceValue) currentInput = message.Value;
    Announce(qv::MsgVideoSourceChanged, currentInput);
  }
  return 0;
}

bool TakeCard(qv::IDriverHardware& hardware) {
  const auto video = qv::QueryAs<qv::IDriverVideo>(&hardware);
  return video && qv::SUCCEEDED(hardware.Open(static_cast<qv::DWORD>(hardwareCode) | OwnerOpen)) &&
         qv::SUCCEEDED(hardware.Bind(nullptr, nullptr, 0x400, 2)) &&
         qv::SUCCEEDED(video->TakeVideo(0x34000, 0));
}

void LetGo(qv::IDriverHardware& hardware) {
  holding = false;
  Announce(qv::MsgHardwareOwnerClosing, 0);
  if (const auto video = qv::QueryAs<qv::IDriverVideo>(&hardware))
    video->ReleaseVideo(0x64000, 0, 0);
  hardware.Close(0, 2, 1);
  Announce(qv::MsgHardwareOwnerDetached, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 1;
  const std::string mode = argv[2];
  if (mode != "answer" && mode != "silent") return 1;
  hardwareCode = static_cast<LONG>(std::atoi(argv[1]));
  currentChannel = static_cast<LONG>(std::atoi(argv[3]));
  currentInput = static_cast<LONG>(std::atoi(argv[4]));
  // Blocked before any thread starts, so that only the wait below takes them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  qv::CoInitialize(nullptr);
  int result = 2;
  {
    const auto hardware = qv::NewFakeDriverHardware();
    if (hardware && TakeCard(*hardware.Get())) {
      driver = hardware.Get();
      holding = true;
      if (mode == "answer") hardware->SetMessageCallback(&Answer);
      Announce(qv::MsgHardwareOwnerAttached, 0);
      int received = 0;
      while (sigwait(&signals, &received) == 0 && received != SIGTERM) {
        if (holding) LetGo(*hardware.Get());
      }
      hardware->SetMessageCallback(nullptr);
      result = 0;
    }
  }
  qv::CoUninitialize();
  return result;
}
