#pragma once
// The entry that starts the program into the tray ("-d") when the user logs in. The program
// keeps it where it always did - the string value named after the product under the current
// user's "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" key, holding the quoted program file
// and " -d" - and mirrors it to an XDG autostart entry ("autostart/<product>.desktop" in the
// user's config folder), which is what the desktop starts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

inline constexpr char AutorunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The tray mode of the settings (0 end, 1 stay while reminders exist, 2 always stay) decides.
bool AutorunWanted(std::uint8_t trayMode, std::size_t reminderCount);

// WM_QV_WRITEAUTORUN: writes the entry when it is wanted, else deletes it. False when the
// registry value or the autostart file could not be written or removed.
bool UpdateAutorun(std::uint8_t trayMode, std::size_t reminderCount, const std::string& productName,
                   const std::string& programFile);

// The autostart file of a product; its name keeps letters, digits, "-", "_" and "." only.
std::string AutostartFileName(const std::string& productName);
// The desktop entry's Exec line for the program with "-d", quoted by the desktop entry rules.
std::string AutostartExec(const std::string& programFile);

}  // namespace qv
