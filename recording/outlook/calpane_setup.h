#pragma once
// The calendar recorder's reminder settings and the outside library Calpane that shows the
// dialog for them. The library is loaded for each call and freed right after; its export
// "ShowSetupWindow" takes the settings by reference, shows its dialog modally and writes them
// back, with 1 as the dialog result when the user confirmed.
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

struct TReminderSettings {
  std::int32_t MinutesBefore = 5;
  std::int32_t BusyStatus = 0;  // 0..3
  std::string SoundFile;
  bool PlaySound = false;
  bool Remind = true;
  bool ShowDialog = true;
};

inline constexpr char CalpaneFileName[] = "Calpane.dll";

// Runs the library's dialog on `Settings`; the dialog result, or nothing when the library does
// not load or lacks the export (the settings then stay).
std::optional<std::int32_t> ShowCalpaneSetup(const std::string& LibraryPath, TReminderSettings& Settings);

}  // namespace qv
