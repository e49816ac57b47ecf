#pragma once
// SIGTERM, SIGINT and SIGHUP end the program the way the user's "exit" does: the event loop
// ends and the start window's shutdown saves and frees everything. The signal handler only
// writes a byte to a pipe; the event loop reads it on the main thread.
namespace qv {

void InstallTerminationSignals();

}  // namespace qv
