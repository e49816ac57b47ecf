// qvdataserver: serves a data folder made by qvdata on 127.0.0.1 until SIGINT or SIGTERM.
//   qvdataserver [--port N] [--port-file FILE] [--status N] [--no-length] [--stall-after BYTES]
//                [--drop-after BYTES] [--delay-ms MS] [--location URL] [--endless] [--trickle-ms MS]
//                [--fault-on PATTERN] FOLDER
// Prints "listening on http://127.0.0.1:<port>/"; --port-file also writes the port there, so
// a script that asked for port 0 learns which one it got. On exit it prints the request count
// and the most requests served at once.
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "peers/dataserver/data_server.h"

namespace {

int Usage(const std::string& problem) {
  std::cerr << "qvdataserver: " << problem << "\n"
            << "usage: qvdataserver [--port N] [--port-file FILE] [--status N] [--no-length] "
               "[--stall-after BYTES] [--drop-after BYTES] [--delay-ms MS] [--location URL] [--endless] "
               "[--trickle-ms MS] [--fault-on PATTERN] FOLDER\n";
  return 2;
}

bool Number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == 0 && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  qv::peers::TDataServerOptions options;
  std::string portFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long value = 0;
    if (arg == "--no-length") {
      options.NoLength = true;
    } else if (arg == "--endless") {
      options.Endless = true;
    } else if (arg == "--location" && hasValue) {
      options.Location = argv[++i];
    } else if (arg == "--port-file" && hasValue) {
      portFile = argv[++i];
    } else if (arg == "--fault-on" && hasValue) {
      options.FaultPattern = argv[++i];
    } else if ((arg == "--port" || arg == "--status" || arg == "--stall-after" || arg == "--drop-after" ||
                arg == "--delay-ms" || arg == "--trickle-ms") && hasValue) {
      if (!Number(argv[++i], value)) return Usage(arg + " needs a number");
      if (arg == "--port") options.Port = static_cast<int>(value);
      if (arg == "--status") options.Status = static_cast<int>(value);
      if (arg == "--stall-after") options.StallAfter = value;
      if (arg == "--drop-after") options.DropAfter = value;
      if (arg == "--delay-ms") options.DelayMs = static_cast<int>(value);
      if (arg == "--trickle-ms") options.TrickleMs = static_cast<int>(value);
    } else if (arg.starts_with("--") || !options.Folder.empty()) {
      return Usage("unexpected argument " + arg);
    } else {
      options.Folder = arg;
    }
  }
  if (options.Folder.empty()) return Usage("no folder given");
  if (!std::filesystem::is_directory(options.Folder)) return Usage("no folder " + options.Folder);

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server's threads inherit the mask

  qv::peers::TDataServer server(options);
  if (!server.Start()) {
    std::cerr << "qvdataserver: cannot listen on 127.0.0.1:" << options.Port << "\n";
    return 1;
  }
  if (!portFile.empty()) std::ofstream(portFile) << server.Port() << "\n";
  std::cout << "listening on " << server.BaseUrl() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  std::cout << server.Requests() << " requests, at most " << server.PeakParallel() << " at once" << std::endl;
  return 0;
}
