// qvonlinerec: the online recording service's gateway on 127.0.0.1 until SIGINT or SIGTERM.
//   qvonlinerec [--port N] [--port-file FILE] USER PASSWORD
// Prints "listening on http://127.0.0.1:<port>"; --port-file also writes the port there.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "peers/onlinerec/online_rec_server.h"

int main(int argc, char** argv) {
  int port = 0;
  std::string portFile;
  std::vector<std::string> account;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--port-file" && i + 1 < argc) {
      portFile = argv[++i];
    } else {
      account.push_back(arg);
    }
  }
  if (account.size() != 2) {
    std::cerr << "usage: qvonlinerec [--port N] [--port-file FILE] USER PASSWORD\n";
    return 2;
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  qv::peers::TOnlineRecServer server(account[0], account[1], port);
  if (!server.Start()) {
    std::cerr << "qvonlinerec: cannot listen on port " << port << "\n";
    return 1;
  }
  std::cout << "listening on " << server.BaseUrl() << std::endl;
  if (!portFile.empty()) std::ofstream(portFile) << server.Port() << "\n";
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
