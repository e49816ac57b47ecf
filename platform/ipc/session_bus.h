#pragma once
// The session bus, for every part of the program.
//
// Qt ends the thread that carries the bus in one of its own static destructors at exit, and
// waits there only until the thread's run is over, not until the thread is gone: its exit
// handlers, which free what Qt keeps for that thread, may still be running when the program
// ends and cuts them off (a leak check at exit then counts that as lost). So a program that
// opened the bus here ends only after that thread has, or after 5 s if it never does.
#include <QDBusConnection>

namespace qv {

QDBusConnection SessionBus();

}  // namespace qv
