#pragma once
// Qt ends the thread that carries the bus in one of its own static destructors at exit, and
// waits there only until the thread's run is over, not until the thread is gone: its exit
// handlers, which free what Qt keeps for that thread, may still be running when the program
// ends and cuts them off (a leak check at exit then counts that as lost). A program that asks
// for it here ends only after that thread has.
#include <QDBusConnection>

namespace qv {

// For a program, not a library loaded later: the wait runs after every static destructor made
// after the program started, which Qt's is. Bounded, so that a thread that never ends cannot
// hold the program.
void AwaitBusThreadAtExit(const QDBusConnection& bus);

}  // namespace qv
