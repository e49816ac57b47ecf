/*
 * Turns the command line into either registration or serving. RecbridgeMain picks the branch;
 * registration and the running server share the one Classes table, so what is registered is what
 * is served. RunRecbridge nests its resources: stop signals outermost, then COM, then the server,
 * each released in reverse order. A service ends when a stop signal quits the event loop.
 */
#include "mediacenter/recbridge_service.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <strings.h>

#include "mediacenter/wmc_record.h"
#include "platform/com/apartment.h"
#include "platform/com/remote/local_server.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"

namespace qv {

namespace {

// The factory beside each registration entry creates the object; a further class needs only a
// further row.
const TServerClass Classes[] = {
    {{CLSID_WMCRecord, "Recbridge.WMCRecord.1", "Recbridge.WMCRecord", "WMCRecord Class", "Apartment",
      GuidToString(LIBID_RecbridgeLib), true},
     &CreateServerObject<TWMCRecord>}};

constexpr char ServiceKey[] = "\\SYSTEM\\CurrentControlSet\\Services\\Recbridge";
constexpr LONG ServiceOwnProcess = 0x10;
constexpr LONG ServiceDemandStart = 3;
constexpr LONG ServiceErrorNormal = 1;

// Shared by the module keys and the LocalService value, which have to land under the same key.
std::string AppIdKey() { return "AppID\\" + GuidToString(APPID_Recbridge); }

// The keys beside the class's own: the type library and the AppID, found by the program's name.
std::vector<TRegistrationKey> ModuleKeys() {
  return {{"TypeLib\\" + GuidToString(LIBID_RecbridgeLib), {}},
          {"TypeLib\\" + GuidToString(LIBID_RecbridgeLib) + "\\1.0", {{"", "Recbridge 1.0 Type Library"}}},
          {AppIdKey(), {{"", "Recbridge"}}},
          {"AppID\\Recbridge", {{"AppID", GuidToString(APPID_Recbridge)}}}};
}

// Follows the kernel's link to the running executable. The error code overload does not throw: on
// failure the path is empty.
std::string ProgramPath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Quits the event loop on SIGTERM or SIGINT, read from a signal descriptor on that loop, so
// the stop runs as ordinary code and not inside a signal handler.
class TStopSignals {
public:
  TStopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGINT);
    // Blocked before the descriptor exists, since an unblocked signal would take its default
    // action and end the process. Threads started later inherit the mask.
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    descriptor_ = signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      signalfd_siginfo info;
      // Empties the descriptor, so several signals lead to one quit. The loop ends because the
      // descriptor is non-blocking; otherwise the read after the last signal would hang the event
      // loop.
      while (::read(descriptor_, &info, sizeof info) == sizeof info) {
      }
      QCoreApplication::quit();
    });
  }
  ~TStopSignals() {
    // The notifier goes first, so that it never watches a closed descriptor number.
    notifier_.reset();
    ::close(descriptor_);
    pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
  }
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

private:
  sigset_t signals_;
  int descriptor_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

int Usage() {
  std::fputs("usage: Recbridge [-RegServer | -UnregServer | -RegServerPerUser | -UnregServerPerUser | "
             "-Service | --service | -Embedding]\n",
             stderr);
  // Distinct from 1, which reports a failed registration.
  return 2;
}

}  // namespace

std::span<const TServerClass> RecbridgeClasses() { return Classes; }

// The class entries come first in both directions; if they fail, the module keys stay untouched.
HRESULT RegisterRecbridge(TRegistrationScope scope, bool install) {
  const HRESULT classes = RegisterLocalServer(Classes, scope, install);
  if (FAILED(classes)) return classes;
  if (!install) return RemoveRegistration(ModuleKeys(), scope);
  return ApplyRegistration(ModuleKeys(), scope, ProgramPath());
}

// Removal answers S_OK whether or not there was anything to delete. Installing fails when either
// key cannot be opened.
HRESULT RegisterRecbridgeService(bool install) {
  TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!install) {
    reg.DeleteKey(ServiceKey);
    if (reg.OpenKey("\\Software\\Classes\\" + AppIdKey(), false)) reg.DeleteValue("LocalService");
    return S_OK;
  }
  if (!reg.OpenKey(ServiceKey, true)) return SELFREG_E_CLASS;
  reg.WriteInteger("Type", ServiceOwnProcess);
  reg.WriteInteger("Start", ServiceDemandStart);
  reg.WriteInteger("ErrorControl", ServiceErrorNormal);
  // Quoted so that a path with spaces stays one argument. The switch makes RecbridgeMain run as
  // the service when started from this record.
  reg.WriteString("ImagePath", QuoteArgument(ProgramPath()) + " --service");
  reg.WriteString("DisplayName", RecbridgeServiceName);
  reg.WriteMultiString("DependOnService", {"RPCSS"});
  reg.CloseKey();
  if (!reg.OpenKey("\\Software\\Classes\\" + AppIdKey(), true)) return SELFREG_E_CLASS;
  reg.WriteString("LocalService", RecbridgeServiceName);
  return S_OK;
}

std::string RecbridgeEventLogFile() { return GetAppDataFolder() + "/Recbridge/events.log"; }

// Logging must not stop the service: the folder is made without throwing, and a file that cannot
// be opened swallows the line. The folder is checked on each call, so a log removed meanwhile
// starts anew.
void WriteRecbridgeEvent(const std::string& text) {
  const std::string file = RecbridgeEventLogFile();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::ofstream(file, std::ios::app) << stamp << " " << RecbridgeServiceName << ": " << text << "\n";
}

int RunRecbridge(bool asService) {
  // Blocked before the bus starts its thread, so that no thread dies of them.
  std::optional<TStopSignals> stop;
  // Only the service takes over the signals; started by a client, the program keeps their usual
  // effect.
  if (asService) stop.emplace();
  CoInitialize(nullptr);
  RegisterWMCRecordMarshaller();
  int exitCode = 1;
  {
    // The inner block ends the server before CoUninitialize, while COM is still up for its
    // cleanup.
    TLocalServer server(Classes);
    // The program has no window, and a box waiting for a click would hold every caller of its
    // apartment: what the box would say goes to the event log, started either way.
    SetRecbridgeMessageBox([](const std::string& caption, const std::string& text) {
      WriteRecbridgeEvent(caption + ": " + text);
    });
    if (asService) {
      // Set before Run, so that the service outlives its last object.
      server.StayWhenIdle();
      // Start and stop are logged only for a server that is registered. Run is called regardless,
      // and its result becomes the exit code.
      if (server.Registered()) WriteRecbridgeEvent("Service started");
      exitCode = server.Run();
      if (server.Registered()) WriteRecbridgeEvent("Service stopped");
    } else {
      exitCode = server.Run();
    }
  }
  CoUninitialize();
  return exitCode;
}

// Only the first argument is read. The exit code is 0 for success, 1 for a failed registration, 2
// for wrong usage, or whatever the server run returns.
int RecbridgeMain(int argc, char** argv) {
  // Has to exist before RunRecbridge, whose signal notifier and quit depend on the application
  // object.
  QCoreApplication app(argc, argv);
  if (argc < 2) return RunRecbridge(false);
  const std::string argument = argv[1];
  // Compared whole and before the switches: stripped of one dash it would be "-service", match
  // nothing and end in Usage. "-Service" with one dash installs instead of running.
  if (argument == "--service") return RunRecbridge(true);
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return Usage();
  const char* option = argument.c_str() + 1;
  // Compares the whole word, so "/regserver" matches RegServer and "RegServerPerUser" is not
  // mistaken for it.
  const auto is = [option](const char* name) { return strcasecmp(option, name) == 0; };
  HRESULT hr = S_OK;
  if (is("Embedding")) return RunRecbridge(false);
  if (is("RegServer")) {
    hr = RegisterRecbridge(TRegistrationScope::PerMachine, true);
  } else if (is("UnregServer")) {
    // The service record goes before the class it serves; only the class removal decides the exit
    // code.
    RegisterRecbridgeService(false);
    hr = RegisterRecbridge(TRegistrationScope::PerMachine, false);
  } else if (is("RegServerPerUser")) {
    hr = RegisterRecbridge(TRegistrationScope::PerUser, true);
  } else if (is("UnregServerPerUser")) {
    hr = RegisterRecbridge(TRegistrationScope::PerUser, false);
  } else if (is("Service")) {
    hr = RegisterRecbridge(TRegistrationScope::PerMachine, true);
    // The service record is added only once the class is registered.
    if (SUCCEEDED(hr)) hr = RegisterRecbridgeService(true);
  } else {
    return Usage();
  }
  if (FAILED(hr)) std::fprintf(stderr, "Recbridge: registration failed (%08x)\n", static_cast<unsigned>(hr));
  return FAILED(hr) ? 1 : 0;
}

}  // namespace qv
