#pragma once
// The set-up program's window icon: the product's icon, which the program file carries among
// its resources as the edition module does.
#include <string>

#include <QIcon>

namespace qv {

// A null icon when the file carries none (a program file that is not the built one).
QIcon ProgramIcon(const std::string& programFile);

}  // namespace qv
